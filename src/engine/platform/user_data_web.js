// In the browser the user-data folder lives in IndexedDB: it is mounted from there before the game
// starts, so progress and queued analytics from an earlier visit are back, and whatever the game
// writes into it (any file) is copied back within a second, and at once when the page is hidden,
// since a phone may close a hidden tab without a word.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var root = '/userdata';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  // UserData::directory() is $XDG_DATA_HOME/stackfort.
  ENV['XDG_DATA_HOME'] = root;

  var syncing = false;
  var again = false;
  function save() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('stackfort: saving the user data failed: ' + err);
      if (again) {
        again = false;
        save();
      }
    });
  }

  addRunDependency('user-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('stackfort: the saved user data could not be read: ' + err);
    removeRunDependency('user-data');
    setInterval(save, 1000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') save();
    });
    window.addEventListener('pagehide', save);
  });
});
