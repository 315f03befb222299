// Loads the web build's navigation module (CURBSIDE_WEB_NAV, a path) before the tests start, as
// the page does in a browser.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('curbside-nav');
  import(require('url').pathToFileURL(process.env.CURBSIDE_WEB_NAV).href)
    .then((module) => module.createNavigation())
    .then((navigation) => {
      Module.curbsideNav = navigation;
      removeRunDependency('curbside-nav');
    })
    .catch((error) => {
      console.error('cannot load the navigation module:', error);
      process.exit(1);
    });
});
