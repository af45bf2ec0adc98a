// fsync in the browser's storage: the game waits (Asyncify) until IndexedDB holds what this page
// changed in the folder, and a refusal comes back as an error the game shows as the terminal
// game would: ENOSPC for a full quota, EIO for anything else, and EIO too when the storage does
// not answer within a second. Emscripten's own fd_sync loses the error (its wake-up value is a
// function, which reaches the program as 0), and its IndexedDB file system writes the page's
// whole folder back, so that a page open in two tabs would delete or roll back what the other
// one stored. Here a sync stores only the files this page changed since it read or stored them,
// and removes only what this page itself stored (a draft renamed away).
mergeInto(LibraryManager.library, {
  $cardvaleStorage__deps: ['$FS', '$IDBFS', '$Asyncify'],
  $cardvaleStorage: {
    // Lets the Web Lock go, while this page holds it.
    release: null,
    // The page has asked for the lock and not yet got it.
    asking: false,
    // The game holds the lock, between its lock and its unlock.
    inUse: false,
    // Another tab asked for the lock while this page held it or asked for it.
    wanted: false,
    // The game's waits for the lock, each told 1 once the page holds it.
    waiters: [],
    keepTimer: 0,
    channel: null,
    // Lets a held lock go, unless the game holds it now.
    letGo: function () {
      if (cardvaleStorage.inUse || !cardvaleStorage.release) return;
      clearTimeout(cardvaleStorage.keepTimer);
      var release = cardvaleStorage.release;
      cardvaleStorage.release = null;
      cardvaleStorage.wanted = false;
      release();
    },
    // The tabs tell each other when they want the lock, so that a tab holding it lets it go.
    openChannel: function () {
      if (!cardvaleStorage.channel && typeof BroadcastChannel === 'function') {
        cardvaleStorage.channel = new BroadcastChannel('cardvale-files');
        cardvaleStorage.channel.onmessage = function () {
          if (!cardvaleStorage.release && !cardvaleStorage.asking) return;
          cardvaleStorage.wanted = true;
          cardvaleStorage.letGo();
        };
      }
      return cardvaleStorage.channel;
    },
    // Asks for the lock, once at a time; when it is granted, the page takes afresh what other
    // tabs stored, then holds the lock until another tab asks for it (with no way to be asked,
    // until the game's unlock). False in a browser without locks.
    ask: function () {
      if (!navigator.locks) return false;
      if (cardvaleStorage.release || cardvaleStorage.asking) return true;
      cardvaleStorage.asking = true;
      var channel = cardvaleStorage.openChannel();
      if (channel) channel.postMessage('wanted');
      navigator.locks.request('cardvale-files', function () {
        return new Promise(function (release) {
          cardvaleStorage.refresh(function () {
            cardvaleStorage.asking = false;
            cardvaleStorage.release = release;
            var waiters = cardvaleStorage.waiters;
            cardvaleStorage.waiters = [];
            cardvaleStorage.inUse = waiters.length > 0;
            waiters.forEach(function (waiter) { waiter(1); });
            if (cardvaleStorage.wanted || !channel) cardvaleStorage.letGo();
          });
        });
      }).catch(function () {
        // A page whose locks are refused (an opaque origin) gets none: as if another tab held them.
        cardvaleStorage.asking = false;
        var waiters = cardvaleStorage.waiters;
        cardvaleStorage.waiters = [];
        waiters.forEach(function (waiter) { waiter(-1); });
      });
      return true;
    },
    // Suspends the game on the storage, and counts the time for the page's figures.
    timedSleep: function (start) {
      return Asyncify.handleSleep(function (wakeUp) {
        var began = performance.now();
        cardvalePage.storageWaitBegins();
        start(function (value) {
          cardvalePage.countStorageWait(performance.now() - began);
          wakeUp(value);
        });
      });
    },
    // Reads into the page's folder the files that other tabs stored since this one read them:
    // one request for every file and one for their names, in one transaction, since each
    // answer of the storage may wait for the page's next frame.
    refresh: function (done) {
      var finished = false;
      function finish() {
        if (!finished) { finished = true; done(); }
      }
      var mount;
      try {
        mount = FS.lookupPath(cardvaleFiles.folder).node.mount;
      } catch (e) {
        finish();
        return;
      }
      if (!cardvaleFiles.folder || !mount.type.syncfs) { finish(); return; }
      IDBFS.getDB(mount.mountpoint, function (error, db) {
        if (error || !db) { finish(); return; }
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
        } catch (e) {
          finish();
          return;
        }
        transaction.onabort = finish;
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var paths = store.getAllKeys();
        var entries = store.getAll();
        entries.onsuccess = function () {
          var left = 1;
          function one() {
            if (--left === 0) finish();
          }
          // Both in the order of the names, so a folder comes before the files in it.
          paths.result.forEach(function (path, i) {
            var entry = entries.result[i];
            var time = entry.timestamp.getTime();
            if (cardvaleFiles.known.get(path) === time) return;
            left++;
            IDBFS.storeLocalEntry(path, entry, function (storeError) {
              if (!storeError) cardvaleFiles.known.set(path, time);
              one();
            });
          });
          one();
        };
      });
    },
    // After a refused sync: the files it would have stored or removed become again what the
    // storage holds (a file the storage never held goes, unless the page keeps it in its memory
    // alone), so that a failed save leaves the page's folder as it was, as it leaves the storage.
    restore: function (db, paths, done) {
      var left = paths.length;
      function one() {
        if (--left === 0) done();
      }
      if (!left) { done(); return; }
      var store;
      try {
        store = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME);
      } catch (e) {
        done();
        return;
      }
      paths.forEach(function (path) {
        IDBFS.loadRemoteEntry(store, path, function (error, entry) {
          if (error) { one(); return; }
          if (entry) {
            IDBFS.storeLocalEntry(path, entry, function (storeError) {
              if (!storeError) cardvaleFiles.known.set(path, entry.timestamp.getTime());
              one();
            });
          } else if (cardvaleFiles.unkept.has(path)) {
            try {
              FS.writeFile(path, cardvaleFiles.unkept.get(path));
            } catch (e) {
            }
            one();
          } else {
            IDBFS.removeLocalEntry(path, function () {
              cardvaleFiles.known.delete(path);
              one();
            });
          }
        });
      });
    },
    failureCode: function (error) {
      return error && error.name === 'QuotaExceededError' ? {{{ cDefine('ENOSPC') }}}
        : {{{ cDefine('EIO') }}};
    },
    sync: function (mount, finish) {
      var files = cardvaleFiles;
      IDBFS.getLocalSet(mount, function (localError, local) {
        if (localError || !local) { finish({{{ cDefine('EIO') }}}); return; }
        // What changed is known from the page's own record, so the sync reads nothing from the
        // storage before it writes: one transaction.
        IDBFS.getDB(mount.mountpoint, function (openError, db) {
          if (openError || !db) {
            console.error('cardvale: the browser\'s storage cannot be opened:', openError);
            finish(cardvaleStorage.failureCode(openError));
            return;
          }
          var transaction;
          try {
            transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          } catch (e) {
            finish(cardvaleStorage.failureCode(e));
            return;
          }
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          var stored = [];
          var touched = [];
          transaction.oncomplete = function () {
            stored.forEach(function (change) { change(); });
            finish(0);
          };
          // A failed request aborts the transaction, and nothing of it is stored.
          transaction.onabort = function () {
            console.error('cardvale: the browser\'s storage refused a save:', transaction.error);
            var code = cardvaleStorage.failureCode(transaction.error);
            cardvaleStorage.restore(db, touched, function () { finish(code); });
          };
          Object.keys(local.entries).forEach(function (path) {
            var time = local.entries[path].timestamp.getTime();
            if (files.known.get(path) === time) return;
            touched.push(path);
            IDBFS.loadLocalEntry(path, function (error, entry) {
              if (error) { transaction.abort(); return; }
              store.put(entry, path);
              stored.push(function () {
                files.known.set(path, time);
                files.written.add(path);
                files.unkept.delete(path);
              });
            });
          });
          // Removing a file that another tab removed already is no error.
          files.written.forEach(function (path) {
            if (local.entries[path]) return;
            touched.push(path);
            store.delete(path);
            stored.push(function () { files.written.delete(path); files.known.delete(path); });
          });
          // Every request is made: the storage writes them now, without waiting for the page's
          // next task.
          if (typeof transaction.commit === 'function') {
            try {
              transaction.commit();
            } catch (e) {
              // aborted meanwhile: its onabort tells
            }
          }
        });
      });
    },
  },
  // The score file's load, update and save in one tab at a time, as the terminal game's lock on
  // the file does between processes: a Web Lock, held from the load to the save. Once it has
  // the lock, the tab takes afresh what other tabs stored, so that it counts their games too.
  // The page asks for the lock as a game gets under way and holds it until another tab asks
  // for it: the game's saves (the strategy, then the score file) then wait for neither the lock
  // nor a fresh read, since no other tab can have stored anything meanwhile. 1: held; 0: no
  // locks in this browser, go on as a lone tab; -1: another tab held the files for ten seconds.
  cardvale_hold_storage__deps: ['$cardvaleStorage'],
  cardvale_hold_storage: function () {
    cardvaleStorage.ask();
  },
  cardvale_lock_storage__deps: ['$cardvaleStorage', '$Asyncify'],
  cardvale_lock_storage: function () {
    // (Not while the game is rewound after its wait for the lock: the wait's own answer stands.)
    if (cardvaleStorage.release && Asyncify.state === Asyncify.State.Normal) {
      clearTimeout(cardvaleStorage.keepTimer);
      cardvaleStorage.inUse = true;
      return 1;
    }
    return cardvaleStorage.timedSleep(function (wakeUp) {
      if (!cardvaleStorage.ask()) {
        wakeUp(0);
        return;
      }
      var answered = false;
      // A tab that was granted the lock after the first asking reached it hears it again.
      var again = setInterval(function () {
        if (cardvaleStorage.channel) cardvaleStorage.channel.postMessage('wanted');
      }, 250);
      var timer = setTimeout(function () { answer(-1); }, 10000);
      function answer(value) {
        if (answered) return;
        answered = true;
        clearInterval(again);
        clearTimeout(timer);
        var at = cardvaleStorage.waiters.indexOf(answer);
        if (at >= 0) cardvaleStorage.waiters.splice(at, 1);
        wakeUp(value);
      }
      cardvaleStorage.waiters.push(answer);
    });
  },
  // A tab that asked meanwhile gets the lock at once. A page that no tab can ask keeps it for
  // two seconds, for the game's next file.
  cardvale_unlock_storage__deps: ['$cardvaleStorage'],
  cardvale_unlock_storage: function () {
    cardvaleStorage.inUse = false;
    if (!cardvaleStorage.release) return;
    if (cardvaleStorage.wanted) {
      cardvaleStorage.letGo();
      return;
    }
    if (cardvaleStorage.channel) return;
    clearTimeout(cardvaleStorage.keepTimer);
    cardvaleStorage.keepTimer = setTimeout(cardvaleStorage.letGo, 2000);
  },
  fd_sync__deps: ['$FS', '$cardvaleStorage'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    return cardvaleStorage.timedSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      var finished = false;
      function finish(code) {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        wakeUp(code);
      }
      var timer = setTimeout(function () {
        console.error('cardvale: the browser\'s storage did not answer');
        finish({{{ cDefine('EIO') }}});
      }, 1000);
      cardvaleStorage.sync(mount, finish);
    });
  },
});
