// fsync of a file in the browser's storage: the game waits (Asyncify) until IndexedDB holds the
// folder, and a refusal of the storage comes back as EIO. Emscripten's own fd_sync loses that
// error (its wake-up value is a function, which reaches the program as 0), so a failed save
// would pass for a durable one.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS', '$Asyncify'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    return Asyncify.handleSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      mount.type.syncfs(mount, false, function (error) {
        if (error) console.error('cardvale: the browser\'s storage refused a save:', error);
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },
});
