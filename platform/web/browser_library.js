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

  zamu_page_wait_kind: function (kind) {
    Module.page.waitKind(kind);
  },

  zamu_page_file_written: function (name) {
    Module.page.fileWritten(UTF8ToString(name));
  },
});
