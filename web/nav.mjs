// The web game's navigation library: recast-navigation's WebAssembly build of Recast and
// Detour, behind the few calls the game's WebNavBackend makes (through EM_JS). Points are
// [x, y, z] arrays; agents are the crowd's indices; obstacles the tile cache's references.
import { Crowd, NavMeshQuery, Raw, init, statusSucceed } from '@recast-navigation/core';
import { generateTileCache } from '@recast-navigation/generators';
import recastModule from '@recast-navigation/wasm';

// Detour's crowd update flags and target states.
const ANTICIPATE_TURNS = 1;
const OBSTACLE_AVOIDANCE = 2;
const OPTIMIZE_VIS = 8;
const OPTIMIZE_TOPO = 16;
const TARGET_FAILED = 1;
const TARGET_VALID = 2;
const STATE_INVALID = 0;
const BUFFER_TOO_SMALL = 1 << 4;
const HIGH_QUALITY_AVOIDANCE = 0;
const WALK_FLAG = 1;

const toPoint = (p) => ({ x: p[0], y: p[1], z: p[2] });

class Navigation {
  constructor() {
    this.mesh = null;
    this.cache = null;
    this.query = null;
    this.crowd = null;
    this.obstacles = new Map();  // our reference -> the cache's (a number)
    this.nextObstacle = 1;
    this.refCell = null;  // a dtObstacleRef of our own, to hand references back to the cache
  }

  // settings: the NavMeshSettings fields, plus origin and top (world units) of the voxel box.
  buildMesh(positions, indices, s) {
    this.clearMesh();
    const voxels = (value, size, round) => round(value / size);
    const result = generateTileCache(positions, indices, {
      bounds: [s.boundsMin, s.boundsMax],
      cs: s.cellSize,
      ch: s.cellHeight,
      tileSize: s.tileSizeCells,
      walkableSlopeAngle: s.agentMaxSlopeDegrees,
      walkableHeight: voxels(s.agentHeight, s.cellHeight, Math.ceil),
      walkableClimb: voxels(s.agentMaxClimb, s.cellHeight, Math.floor),
      walkableRadius: voxels(s.agentRadius, s.cellSize, Math.ceil),
      maxSimplificationError: s.maxEdgeErrorCells,
      maxVertsPerPoly: 6,
      expectedLayersPerTile: s.maxLayersPerTile,
      // A switched-off obstacle keeps its slot until its tiles are rebuilt.
      maxObstacles: 2 * s.maxObstacles,
    });
    if (!result.success) return 'navigation build: ' + result.error;
    this.mesh = result.navMesh;
    this.cache = result.tileCache;
    this.query = new NavMeshQuery(this.mesh, { maxNodes: s.maxSearchNodes });
    this.query.defaultFilter.includeFlags = WALK_FLAG;
    this.query.defaultFilter.excludeFlags = 0;
    return '';
  }

  clearMesh() {
    this.destroyCrowd();
    if (this.query) this.query.destroy();
    if (this.cache) this.cache.destroy();
    if (this.mesh) this.mesh.destroy();
    this.mesh = this.cache = this.query = null;
    this.obstacles.clear();
  }

  polygonCount() {
    if (!this.mesh) return 0;
    let count = 0;
    const tiles = this.mesh.getMaxTiles();
    for (let i = 0; i < tiles; i++) {
      const tile = this.mesh.getTile(i);
      const header = tile && tile.header();
      if (header) count += header.polyCount();
    }
    return count;
  }

  rebuildTiles(maxTiles) {
    if (!this.cache) return true;
    const limit = maxTiles > 0 ? maxTiles : this.cache.raw.getTileCount ? this.cache.raw.getTileCount() + 64 : 4096;
    let upToDate = false;
    for (let i = 0; i < limit && !upToDate; i++) upToDate = this.cache.update(this.mesh).upToDate;
    return upToDate;
  }

  // [polyRef, x, y, z] or null.
  findNearest(position, halfExtents) {
    if (!this.query) return null;
    const found = this.query.findNearestPoly(toPoint(position), { halfExtents: toPoint(halfExtents) });
    if (!found.success || !found.nearestRef) return null;
    const p = found.nearestPoint;
    return [found.nearestRef, p.x, p.y, p.z];
  }

  // A reference (> 0) when done, 0 when the cache is full until its next rebuild, -1 when refused.
  addBoxObstacle(center, halfExtents, angle) {
    if (!this.cache) return -1;
    const c = new Raw.Vec3(...center);
    const h = new Raw.Vec3(...halfExtents);
    const result = this.cache.raw.addBoxObstacle(c, h, angle);
    Raw.destroy(c);
    Raw.destroy(h);
    if (!statusSucceed(result.status)) return result.status & BUFFER_TOO_SMALL ? 0 : -1;
    // The result's reference lives in memory the module reuses: keep its value, not the object.
    const ref = this.nextObstacle++;
    this.obstacles.set(ref, Raw.Module.HEAPU32[Raw.Module.getPointer(result.ref) >> 2]);
    return ref;
  }

  // 0 done, 1 full, 2 refused.
  removeObstacle(ref) {
    const cached = this.obstacles.get(ref);
    if (!this.cache || cached === undefined) return 2;
    if (!this.refCell) {
      const cell = Raw.Module._malloc(4);
      this.refCell = Raw.Module.wrapPointer(cell, Raw.Module.dtObstacleRef);
    }
    Raw.Module.HEAPU32[Raw.Module.getPointer(this.refCell) >> 2] = cached;
    const status = this.cache.raw.removeObstacle(this.refCell);
    if (!statusSucceed(status)) return status & BUFFER_TOO_SMALL ? 1 : 2;
    this.obstacles.delete(ref);
    return 0;
  }

  createCrowd(maxAgents, maxAgentRadius) {
    if (!this.mesh) return 'navigation build: could not create the crowd';
    this.crowd = new Crowd(this.mesh, { maxAgents, maxAgentRadius });
    const avoidance = this.crowd.raw.getObstacleAvoidanceParams(HIGH_QUALITY_AVOIDANCE);
    avoidance.velBias = 0.5;
    avoidance.weightDesVel = 2.0;
    avoidance.weightCurVel = 0.75;
    avoidance.weightSide = 0.75;
    avoidance.weightToi = 2.5;
    avoidance.horizTime = 2.5;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 3;
    avoidance.adaptiveDepth = 3;
    this.crowd.raw.setObstacleAvoidanceParams(HIGH_QUALITY_AVOIDANCE, avoidance);
    this.crowd.raw.getEditableFilter(0).setIncludeFlags(WALK_FLAG);
    return '';
  }

  destroyCrowd() {
    if (this.crowd) this.crowd.destroy();
    this.crowd = null;
  }

  static params(s) {
    let flags = OPTIMIZE_VIS | OPTIMIZE_TOPO;
    if (s.anticipateTurns) flags |= ANTICIPATE_TURNS;
    if (s.avoidOthers) flags |= OBSTACLE_AVOIDANCE;
    return {
      radius: s.radius,
      height: s.height,
      maxAcceleration: s.maxAcceleration,
      maxSpeed: s.maxSpeed,
      collisionQueryRange: s.collisionQueryRange,
      pathOptimizationRange: s.pathOptimizationRange,
      separationWeight: 0,
      updateFlags: flags,
      obstacleAvoidanceType: HIGH_QUALITY_AVOIDANCE,
      queryFilterType: 0,
    };
  }

  agent(index) {
    if (!this.crowd || index < 0) return null;
    const agent = this.crowd.raw.getAgent(index);
    return agent && agent.get_active() ? agent : null;
  }

  addAgent(position, settings) {
    if (!this.crowd) return -1;
    const agent = this.crowd.addAgent(toPoint(position), Navigation.params(settings));
    return agent ? agent.agentIndex : -1;
  }

  removeAgent(index) {
    if (this.agent(index)) this.crowd.removeAgent(index);
  }

  setAgentSettings(index, settings) {
    const agent = this.crowd && this.crowd.getAgent(index);
    if (agent && this.agent(index)) agent.updateParameters(Navigation.params(settings));
  }

  requestMoveTarget(index, poly, position) {
    if (!this.agent(index)) return false;
    return this.crowd.raw.requestMoveTarget(index, poly, position);
  }

  resetMoveTarget(index) {
    if (this.agent(index)) this.crowd.raw.resetMoveTarget(index);
  }

  updateCrowd(dt) {
    if (this.crowd) this.crowd.raw.update(dt, null);
  }

  // Into `out` (Float32Array of 8): position, velocity, on-mesh flag, target state
  // (0 none, 1 pending, 2 valid, 3 failed).
  agentState(index, out) {
    out.fill(0);
    const agent = this.agent(index);
    if (!agent) return;
    for (let k = 0; k < 3; k++) {
      out[k] = agent.get_npos(k);
      out[3 + k] = agent.get_vel(k);
    }
    out[6] = agent.get_state() !== STATE_INVALID ? 1 : 0;
    const target = agent.get_targetState();
    out[7] = target === 0 ? 0 : target === TARGET_VALID ? 2 : target === TARGET_FAILED ? 3 : 1;
  }

  // Position and velocity of each agent into `out` (6 floats an agent).
  readAgents(indices, out) {
    for (let i = 0; i < indices.length; i++) {
      const agent = this.agent(indices[i]);
      if (!agent) continue;
      for (let k = 0; k < 3; k++) {
        out[i * 6 + k] = agent.get_npos(k);
        out[i * 6 + 3 + k] = agent.get_vel(k);
      }
    }
  }

  // The crowd keeps no whole path that the page can read, so the way ahead is searched again.
  remainingDistance(index) {
    const agent = this.agent(index);
    if (!agent || agent.get_targetState() !== TARGET_VALID) return -1;
    const from = { x: agent.get_npos(0), y: agent.get_npos(1), z: agent.get_npos(2) };
    const to = { x: agent.get_targetPos(0), y: agent.get_targetPos(1), z: agent.get_targetPos(2) };
    const result = this.query.computePath(from, to, { halfExtents: { x: 0.5, y: 2, z: 0.5 } });
    if (!result.success || result.path.length === 0) return -1;
    let distance = 0;
    let last = from;
    for (const p of result.path) {
      distance += Math.hypot(p.x - last.x, p.y - last.y, p.z - last.z);
      last = p;
    }
    return distance;
  }
}

// `instantiate(imports)`: makes the module's WebAssembly instance (resolving as
// WebAssembly.instantiate does), when the caller fetches it; else the module fetches it itself.
export async function createNavigation(instantiate) {
  let failed;
  const failure = new Promise((resolve, reject) => { failed = reject; });
  const instantiateWasm = (imports, receive) => {
    instantiate(imports).then((result) => receive(result.instance, result.module), failed);
    return {};
  };
  await Promise.race([init(instantiate ? () => recastModule({ instantiateWasm }) : undefined), failure]);
  return new Navigation();
}
