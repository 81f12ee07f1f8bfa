// The program's side of the web page: what platform/web/browser.cpp calls.  The page itself
// (canvas, console, keys, storage) is Module.page, set up by index.html.
mergeInto(LibraryManager.library, {
  zamu_page_display: function (open) {
    Module.page.display(open !== 0);
  },

  zamu_page_present: function (pixels) {
    Module.page.present(HEAPU8.subarray(pixels, pixels + 640 * 480));
  },

  zamu_page_console_write: function (text, length) {
    Module.page.write(UTF8ToString(text, length));
  },

  zamu_page_console_prompt: function (active) {
    Module.page.prompt(active !== 0);
  },

  zamu_page_sound: function (hertz) {
    Module.page.sound(hertz);
  },

  // The local time of day, in milliseconds, at which the browser's monotonic clock was zero.
  zamu_page_day_offset_ms: function () {
    var now = new Date();
    var dayMs = ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
                now.getMilliseconds();
    return dayMs - performance.now();
  },

#if ASYNCIFY
  // Both unwind the program (Asyncify) and resume it when the page calls back, as a callback of
  // the runtime's own, so that the program's end after the last wait ends the runtime too.
  $zamuResumer__deps: ['$callUserCallback'],
  $zamuResumer: function (wakeUp) {
    return function () {
      callUserCallback(wakeUp);
    };
  },

  zamu_page_wait__deps: ['$zamuResumer'],
  zamu_page_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForNews(milliseconds, zamuResumer(wakeUp));
    });
  },

  zamu_page_yield__deps: ['$zamuResumer'],
  zamu_page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.yieldOnce(zamuResumer(wakeUp));
    });
  },
#else
  // The browser suspends the program at these two (JavaScript Promise Integration): the page
  // imports them as WebAssembly.Suspending, and each returns a promise that the page's call
  // back fulfils.  While the program is suspended the runtime is kept alive, as Asyncify keeps
  // it between its unwind and its rewind.
  $zamuSuspend__deps: ['$runtimeKeepalivePush', '$runtimeKeepalivePop'],
  $zamuSuspend: function (startWait) {
    runtimeKeepalivePush();
    return new Promise(function (resume) {
      startWait(function () {
        if (ABORT) return;
        runtimeKeepalivePop();
        resume();
      });
    });
  },

  // The program's run: main as the page's instantiateWasm hook made it (a promising export)
  // returns a promise at its first wait.  When main has really returned, the runtime ends as
  // callMain ends it (atexit handlers, standard streams flushed, onExit); an exit() of the
  // program's own has ended it already, and its ExitStatus comes up through the suspended
  // stack as a rejection, which is no error.
  $zamuRunMain__deps: ['$handleException'],
  $zamuRunMain: function (args) {
    var argc = args.length + 1;
    var argv = stackAlloc((argc + 1) * 4);
    HEAP32[argv >> 2] = allocateUTF8OnStack(thisProgram);
    for (var i = 1; i < argc; i++) HEAP32[(argv >> 2) + i] = allocateUTF8OnStack(args[i - 1]);
    HEAP32[(argv >> 2) + argc] = 0;
    return Module['_main'](argc, argv).then(function (status) {
      try {
        exit(status, /* implicit = */ true);
      } catch (e) {
        handleException(e);
      }
    }, handleException);
  },

  zamu_page_wait__deps: ['$zamuSuspend', '$zamuRunMain'],
  // What the page's instantiateWasm hook wraps, found by identity (the link minifies the names
  // of imports and exports; it renames asm["..."] here as everywhere in the glue): the waits,
  // and the exports that may reach them.  And the program's run.
  zamu_page_wait__postset:
    'Module["zamuWaits"] = [_zamu_page_wait, _zamu_page_yield];\n' +
    'Module["zamuWaitingExports"] = function (asm) { return [asm["main"], asm["zamu_page_bench"]]; };\n' +
    'Module["zamuRunMain"] = zamuRunMain;',
  zamu_page_wait: function (milliseconds) {
    return zamuSuspend(function (wakeUp) {
      Module.page.waitForNews(milliseconds, wakeUp);
    });
  },

  zamu_page_yield__deps: ['$zamuSuspend'],
  zamu_page_yield: function () {
    return zamuSuspend(function (wakeUp) {
      Module.page.yieldOnce(wakeUp);
    });
  },
#endif

  zamu_page_wait_kind: function (kind) {
    Module.page.waitKind(kind);
  },

  zamu_page_file_written: function (name) {
    Module.page.fileWritten(UTF8ToString(name));
  },
});
