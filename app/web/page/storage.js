// Runs inside the game's module before main: the stored settings live in /data, an IDBFS folder
// loaded from IndexedDB before the game starts and copied back after each save.
(function () {
  const storage = { flushes: 0, pending: false, again: false, error: "" };
  Module.squadrunStorage = storage;

  function setError(error) {
    storage.error = error ? String(error.message || error) : "";
    if (error) {
      console.error("progress cannot be saved in this browser: " + storage.error);
    }
    if (Module.onStorageChange) {
      Module.onStorageChange(storage);
    }
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("squadrun-storage");
    FS.syncfs(true, function (error) {
      if (error) {
        setError(error);
      }
      removeRunDependency("squadrun-storage");
    });
  });

  // One copy at a time; a request during a copy makes one more copy after it.
  Module.squadrunFlushStorage = function () {
    if (storage.pending) {
      storage.again = true;
      return;
    }
    storage.pending = true;
    FS.syncfs(false, function (error) {
      storage.pending = false;
      storage.flushes += 1;
      setError(error);
      if (storage.again) {
        storage.again = false;
        Module.squadrunFlushStorage();
      }
    });
  };

  Module.squadrunPublishReport = function (json) {
    const report = JSON.parse(json);
    window.squadrunReport = report;
    window.dispatchEvent(new CustomEvent("squadrun-report", { detail: report }));
  };

  Module.squadrunStartFailed = function () {
    if (Module.onStartFailure) {
      Module.onStartFailure();
    }
  };

  // The run so far, whenever the page asks.
  Module.report = function () {
    return JSON.parse(UTF8ToString(Module._squadrun_report()));
  };
})();
