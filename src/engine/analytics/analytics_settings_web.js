// A page has no environment to read the collector from, so a deployment that wants analytics
// uploaded puts an analytics.json ({"endpoint": "https://...", "key": "..."}) beside the site; it
// becomes the STACKFORT_ANALYTICS_* settings the desktop reads. Without the file nothing is sent,
// and neither the page nor the build ever holds a key.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('analytics-settings');
  fetch('analytics.json', { cache: 'no-cache' })
    .then(function (response) {
      return response.ok ? response.json() : null;
    })
    .then(function (settings) {
      if (!settings || typeof settings.endpoint !== 'string') return;
      ENV['STACKFORT_ANALYTICS_ENDPOINT'] = settings.endpoint;
      if (typeof settings.key === 'string') ENV['STACKFORT_ANALYTICS_KEY'] = settings.key;
    })
    .catch(function () {})
    .then(function () {
      removeRunDependency('analytics-settings');
    });
});
