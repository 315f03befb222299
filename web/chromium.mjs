// Headless Chromium (Debian's, found on PATH) through playwright-core from the web build's npm
// folder, with a phone-sized portrait page that takes touch: what the browser test and
// web/measure.mjs open the game in.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// `build`: the web build's folder (its deps/npm holds playwright-core).
export function launchChromium(build) {
  const { chromium } = createRequire(path.join(build, 'deps/npm/package.json'))('playwright-core');
  return chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    // WebGL 2 on the CPU: there is no GPU here.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio'],
  });
}
