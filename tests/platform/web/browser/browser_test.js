// The game's web page in a real browser (run by tests/platform/web/browser_test.sh): the page against
// the native headless program on the same seed and keys, picture for picture and byte for byte.
//
// Environment: ZAMU_URL (the served build-web/), ZAMU_NATIVE (a folder with the native run's
// pictures, standard output and record), ZAMU_CHROMIUM, ZAMU_PROFILE (a fresh user-data-dir).
"use strict";
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { PNG } = require("pngjs");
const { Chess } = require("chess.js");

const url = process.env.ZAMU_URL;
const brokenUrl = process.env.ZAMU_BROKEN_URL;
const native = process.env.ZAMU_NATIVE;
const seed = 7;

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) ++failures;
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function waitFor(what, test, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    // A page that is loading again has nothing to look at for a moment.
    if (await test().catch(() => false)) return true;
    if (Date.now() > until) return false;
    await sleep(50);
  }
}

const consoleText = page => page.$eval("#console", element => element.textContent);

// The canvas's pixels as RGB bytes, against a native picture decoded to RGB.
async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

function pngRgb(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
    rgb[j] = png.data[i];
    rgb[j + 1] = png.data[i + 1];
    rgb[j + 2] = png.data[i + 2];
  }
  return { width: png.width, height: png.height, rgb };
}

function differingPixels(a, b) {
  if (a.length !== b.length) return Math.max(a.length, b.length) / 3;
  let count = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  return count;
}

// Waits until the canvas shows exactly the native picture (the page draws at its own pace).
// The console ends in the closing report of the native run whose console output is `file`.
async function expectReport(page, file, what) {
  const nativeOut = fs.readFileSync(path.join(native, file), "latin1");
  const report = nativeOut.slice(nativeOut.indexOf("                  ZAMU 4 version")).trimEnd();
  check(await waitFor("report", async () => (await consoleText(page)).trimEnd() === report), what);
}

async function expectPicture(page, name, what) {
  const expected = pngRgb(path.join(native, name));
  let differing = -1;
  const same = await waitFor(what, async () => {
    differing = differingPixels(await canvasRgb(page), expected.rgb);
    return differing === 0;
  });
  if (!same) await page.screenshot({ path: path.join(native, "page-" + name) });
  check(same && expected.width === 640 && expected.height === 480,
        what + (same ? "" : " (" + differing + " pixels differ; page-" + name + " shows the page)"));
}

async function pressKeys(page, text) {
  for (const key of text) {
    await page.keyboard.press(key);
    await sleep(20);
  }
}

// The centre of a square (e2) in CSS pixels of the page, as a click on the canvas gives it.
async function clickSquare(page, square) {
  const file = square.charCodeAt(0) - 97, rank = square.charCodeAt(1) - 49;
  const pictureX = file * 55 + 27, pictureY = (7 - rank) * 55 + 27;
  const box = await (await page.$("#screen")).boundingBox();
  await page.mouse.click(box.x + (pictureX + 0.5) * box.width / 640, box.y + (pictureY + 0.5) * box.height / 480);
}

// The bytes a download link gives at a click (the bytes, not a file in the downloads).
async function linkBytes(page, selector) {
  return Buffer.from(await page.$eval(selector, async link => {
    const keep = event => event.preventDefault();
    link.addEventListener("click", keep);
    link.click();
    link.removeEventListener("click", keep);
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = "";
    for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  }), "base64");
}

// A browser without JavaScript Promise Integration, as Safari and older browsers are: the page
// has to fall back on the Asyncify build.
const withoutPromiseIntegration = () => {
  delete WebAssembly.Suspending;
};

async function openPage(browser, query, { fallback = false } = {}) {
  const page = await browser.newPage();
  page.on("pageerror", error => check(false, "no error on the page: " + error.message));
  if (fallback) await page.evaluateOnNewDocument(withoutPromiseIntegration);
  await page.setViewport({ width: 1280, height: 1000 });
  await page.goto(url + query);
  return page;
}

// The WebAssembly files the page fetched.
const wasmFetched = page => page.evaluate(() =>
  performance.getEntriesByType("resource").map(entry => new URL(entry.name).pathname.split("/").pop())
    .filter(name => name.endsWith(".wasm")));

async function playScriptedGame(browser) {
  const page = await openPage(browser, "?seed=" + seed);
  check(await waitFor("welcome", async () => (await consoleText(page)).includes("WELCOME TO PLAY ZAMU CHESS!")),
        "the console shows the welcome text");
  check(await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >")),
        "the console asks for the record file");
  const fetched = await wasmFetched(page);
  check(fetched.join() === "zamu.wasm", "a browser that suspends WebAssembly runs zamu.wasm (" + fetched + ")");
  // Keys typed beside the input while the console asks for a line go into the input.
  await page.click("#console");
  await page.keyboard.type("games.tx");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("xt");
  check(await page.$eval("#console-input", e => e.value) === "games.txt",
        "keys typed beside the input at the record prompt go into the input");
  await page.keyboard.press("Enter");
  check(await waitFor("echo", async () => (await consoleText(page)).includes("Name is >games.txt\n")),
        "the record name is answered in the console");
  check(await page.evaluate(() => document.activeElement !== document.getElementById("console-input")),
        "the console's input lets go of the keys once the line is sent");

  await pressKeys(page, "x");     // ends the title screen
  await pressKeys(page, "g");     // a game, no set-up
  await expectPicture(page, "board.png", "the board at the first move prompt equals the native picture");

  // Keys typed while the game waits go to the game, even with the input clicked first.
  await page.click("#console-input");
  await pressKeys(page, "e2e4");
  await expectPicture(page, "reply.png", "e2e4 typed is played and the book reply appears, as natively");
  check(await page.$eval("#console-input", e => e.value) === "", "the typed move went to the game, not into the input");

  await clickSquare(page, "d2");
  check(await page.evaluate(() => document.activeElement !== document.getElementById("console-input")),
        "a click on the board takes the focus from the input");
  await sleep(100);
  await clickSquare(page, "d4");
  await expectPicture(page, "reply2.png", "two clicks (d2, d4) play a move, and the reply appears, as natively");

  const expectedRecord = fs.readFileSync(path.join(native, "games-1.txt"));
  await pressKeys(page, "exit");
  await expectReport(page, "out", "exit shows the closing report, as natively");

  const recordBytes = await linkBytes(page, "#record");
  check(recordBytes.equals(expectedRecord),
        "the record link's bytes equal the native record (" + recordBytes.length + " and " +
        expectedRecord.length + " bytes)");

  await pressKeys(page, " ");     // the closing report's last key
  check(await waitFor("end", async () => (await page.$eval("#status", e => e.textContent)).includes("ended")),
        "the last key ends the program");
  await page.close();
}

// ---- A phone: a touch screen of 390 x 844 CSS pixels and no keyboard ----

async function openPhone(browser, query) {
  const page = await browser.newPage();
  page.on("pageerror", error => check(false, "no error on the phone's page: " + error.message));
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Mobile Safari/537.36",
  });
  await page.goto(url + query);
  return page;
}

async function tapSquare(page, square) {
  const file = square.charCodeAt(0) - 97, rank = square.charCodeAt(1) - 49;
  const pictureX = file * 55 + 27, pictureY = (7 - rank) * 55 + 27;
  const box = await (await page.$("#screen")).boundingBox();
  await page.touchscreen.tap(box.x + (pictureX + 0.5) * box.width / 640, box.y + (pictureY + 0.5) * box.height / 480);
}

const tapKey = (page, keys) => page.tap('#keys button[data-keys="' + keys + '"]');

// The board, the key bar and the console on the phone's screen, with nothing to scroll sideways.
async function checkPhoneLayout(page) {
  const layout = await page.evaluate(() => {
    const box = id => {
      const { left, top, right, bottom, width } = document.getElementById(id).getBoundingClientRect();
      return { left, top, right, bottom, width };
    };
    const consoleBox = document.getElementById("console");
    return {
      width: innerWidth, height: innerHeight, screen: box("screen"), keys: box("keys"),
      pageWidth: document.documentElement.scrollWidth,
      consoleFits: consoleBox.scrollWidth <= consoleBox.clientWidth,
      columns: consoleBox.clientWidth / (parseFloat(getComputedStyle(consoleBox).fontSize) * 0.6),
    };
  });
  check(layout.screen.width >= layout.width - 1 && layout.screen.left <= 1,
        "on the phone the board is as wide as the screen (" + Math.round(layout.screen.width) + " of " + layout.width + ")");
  check(layout.keys.top >= layout.screen.bottom && layout.keys.bottom <= layout.height,
        "the key bar is under the board, on the screen without scrolling (" + Math.round(layout.keys.top) + ".." +
        Math.round(layout.keys.bottom) + " of " + layout.height + ")");
  check(layout.pageWidth <= layout.width && layout.consoleFits && layout.columns >= 80,
        "nothing scrolls sideways; the console holds 80 columns (" + Math.floor(layout.columns) + ")");
}

// A whole game by taps, the key bar and a line of the phone's own keyboard, the record name
// used a second time.
async function phoneGame(browser) {
  const page = await openPhone(browser, "?seed=" + seed);
  check(await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >")),
        "the phone's page asks for the record file");
  await page.tap("#console-input");
  await page.keyboard.sendCharacter("games.txt");   // a soft keyboard types without key events
  // At the first screen the key bar is not shown: the phone's keyboard answers the console.
  check(!(await page.$eval("#keys", e => e.getBoundingClientRect().height > 0)), "no key bar in the text screen");
  await page.keyboard.press("Enter");
  check(await waitFor("echo", async () => (await consoleText(page)).includes("Name is >games.txt\n")),
        "the record name typed on the phone's keyboard is answered");
  await sleep(300);
  await page.tap("#screen");                       // the title
  check(await waitFor("key bar", () => page.$eval('#keys button[data-keys="g"]', e => e.offsetHeight > 0)),
        "the key bar offers G and S at Game or Setup");
  const setupKeysHidden = await page.$$eval("#keys .setup", buttons => buttons.every(b => b.offsetHeight === 0));
  check(setupKeysHidden, "the set-up's letters are not offered before the set-up");
  await tapKey(page, "g");
  await expectPicture(page, "p1.png", "tapped: the title and G give the board");
  await checkPhoneLayout(page);

  await tapSquare(page, "e2");
  await sleep(100);
  await tapSquare(page, "e4");
  await expectPicture(page, "p2.png", "two taps play e2e4 and the reply appears, as natively");
  const steps = [["move", "p3.png"], ["back", "p4.png"], ["help", "p5.png"], ["{esc}", "p6.png"], ["{enter}", "p7.png"]];
  for (const [keys, picture] of steps) {
    await tapKey(page, keys);
    await expectPicture(page, picture, "the key bar's " + keys + " does as natively");
  }

  // A line typed into the console's input while the game waits for keys plays the move.
  await page.tap("#console-input");
  await page.keyboard.sendCharacter("e7e5");
  await page.keyboard.press("Enter");
  await expectPicture(page, "p8.png", "a console-input line e7e5 plays the move, and the reply appears, as natively");
  check(await page.$eval("#console-input", e => e.value) === "", "the sent line leaves the input empty");

  await tapKey(page, "exit");
  await expectReport(page, "phone-out", "the key bar's exit shows the closing report, as natively");

  // Both runs of one record name are kept and downloadable.
  const names = await page.$$eval("#records a", links => links.map(a => a.dataset.name));
  check(names.includes("games.txt") && names.includes("games.txt~"), "the records list both runs of games.txt (" + names + ")");
  for (const [name, file] of [["games.txt", "games.txt"], ["games.txt~", "games-1.txt"]]) {
    const bytes = await linkBytes(page, '#records a[data-name="' + name + '"]');
    const expected = fs.readFileSync(path.join(native, file));
    check(bytes.equals(expected), name + " downloads the bytes of the native record (" + bytes.length + " and " +
          expected.length + " bytes)");
  }

  // The PGN of every game played on the page, read by a standard chess library.
  const pgn = (await linkBytes(page, "#pgn")).toString("latin1");
  const games = pgn.split(/\n(?=\[Event )/).filter(game => game.trim() !== "");
  const replayed = games.map(game => {
    const chess = new Chess();
    try {
      chess.loadPgn(game);
      return chess.history().join(" ");
    } catch (error) {
      return "not read: " + error.message;
    }
  });
  check(games.length >= 2 && replayed[0] === "e4 c6 d4 d5" && replayed[replayed.length - 1] === "e4 e5 Nf3" &&
        replayed.every(moves => !moves.startsWith("not read")),
        "the PGN link gives every game of the page, read by chess.js (" + replayed.join(" | ") + ")");

  await tapKey(page, "{enter}");                    // the closing report's last key
  check(await waitFor("again", () => page.$eval("#again", e => !e.hidden)), "after exit the page offers #again");
  await page.tap("#again");
  check(await waitFor("welcome again", async () => (await consoleText(page)).endsWith("Name is >")),
        "#again starts a new run");
  await page.close();
}

// A mate-in-2 problem set up by taps: the set-up's letters while it asks for them.
async function phoneMateProblem(browser) {
  const page = await openPhone(browser, "?seed=" + seed);
  await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >"));
  await page.tap("#console-input");
  await page.keyboard.press("Enter");                // no record file
  await sleep(300);
  await page.tap("#screen");                         // the title
  await waitFor("G/S", () => page.$eval('#keys button[data-keys="s"]', e => e.offsetHeight > 0));
  await tapKey(page, "s");
  check(await waitFor("letters", () => page.$eval('#keys button[data-keys="K"].piece', e => e.offsetHeight > 0)),
        "the set-up's piece letters are offered while it asks for them");
  const squares = "r      k      pp                                    QPPP    R K ";
  for (const c of squares) await tapKey(page, c === " " ? "{space}" : c);
  check(await waitFor("W/B", () => page.$eval('#keys button[data-keys="W"].side', e => e.offsetHeight > 0)) &&
        await page.$eval('#keys button[data-keys="K"].piece', e => e.offsetHeight === 0),
        "at Who begins the key bar offers W and B, and no more letters");
  await tapKey(page, "W");
  check(await waitFor("Y/N", () => page.$eval('#keys button[data-keys="Y"]', e => e.offsetHeight > 0)),
        "at the problem question the key bar offers Y and N");
  await tapKey(page, "Y");
  await tapKey(page, "{down}");
  await tapKey(page, "{enter}");
  await expectPicture(page, "m1.png", "the problem set up by taps is on the board, as natively");
  await tapKey(page, "move");
  await expectPicture(page, "m2.png", "the computer finds the mate in 2, as natively");
  await tapSquare(page, "a8");
  await sleep(100);
  await tapSquare(page, "e8");
  await expectPicture(page, "m3.png", "two taps take the queen, and the computer mates");
  await sleep(600);                                  // the mate's beep: a tap there means nothing
  await page.tap("#screen");
  await expectPicture(page, "m4.png", "a tap after the mate goes on to the next game");
  await tapKey(page, "g");
  await expectPicture(page, "m5.png", "G starts it");
  await tapKey(page, "exit");
  await expectReport(page, "mate-out", "exit shows the closing report with the mate counted, as natively");
  await page.close();
}

// A game interrupted by a reload goes on with #resume: the same position and move list, the
// record file and the PGN going on, the human to move.
async function resumeAfterReload(browser) {
  const page = await openPhone(browser, "?seed=" + seed);
  await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >"));
  await page.tap("#console-input");
  await page.keyboard.sendCharacter("resume.txt");
  await page.keyboard.press("Enter");
  await sleep(300);
  await page.tap("#screen");
  await waitFor("G/S", () => page.$eval('#keys button[data-keys="g"]', e => e.offsetHeight > 0));
  await tapKey(page, "g");
  await expectPicture(page, "p1.png", "the game to be interrupted starts");
  await tapSquare(page, "e2");
  await sleep(100);
  await tapSquare(page, "e4");
  await expectPicture(page, "resume-before.png", "the game to be interrupted: e2e4 and the reply");
  const pgnGames = async () =>
    (await linkBytes(page, "#pgn")).toString("latin1").split(/\n(?=\[Event )/).filter(game => game.trim() !== "");
  const gamesBefore = (await pgnGames()).length;

  await page.reload();
  check(await waitFor("resume", () => page.$eval("#resume", e => !e.hidden)), "after a reload #resume is offered");
  await page.tap("#resume");
  check(await waitFor("name offered", async () => (await consoleText(page)).endsWith("Name is >") &&
                      await page.$eval("#console-input", e => e.value) === "resume.txt"),
        "the resumed run offers the game's record name");
  await page.keyboard.press("Enter");
  await sleep(300);
  await page.tap("#screen");
  await expectPicture(page, "resume-after.png", "#resume shows the same position and move list, the human to move");
  await tapSquare(page, "d2");
  await sleep(100);
  await tapSquare(page, "d4");
  await expectPicture(page, "resume-next.png", "the resumed game goes on as natively");

  for (const [name, file] of [["resume.txt", "resume.txt"], ["resume.txt~", "resume-1.txt"]]) {
    const bytes = await linkBytes(page, '#records a[data-name="' + name + '"]');
    const expected = fs.readFileSync(path.join(native, file));
    check(bytes.equals(expected), "after the resume " + name + " holds the bytes of the native record (" +
          bytes.length + " and " + expected.length + " bytes)");
  }
  const games = await pgnGames();
  const last = new Chess();
  let moves = "";
  try {
    last.loadPgn(games[games.length - 1]);
    moves = last.history().join(" ");
  } catch (error) {
    moves = "not read: " + error.message;
  }
  check(/^e4 c6 d4( |$)/.test(moves) && games.length === gamesBefore,
        "the PGN holds the resumed game once, going on (" + games.length + " games, the last " + moves + ")");
  await page.close();
}

// ---- Installable and offline ----
async function installableAndOffline(browser) {
  const page = await openPage(browser, "?seed=" + seed);
  await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >"));
  const head = await page.evaluate(() => ({
    manifest: document.querySelector('link[rel="manifest"]').href,
    icon: document.querySelector('link[rel="icon"]').href,
  }));
  const manifest = await (await fetch(head.manifest)).json();
  check(manifest.name && manifest.short_name && manifest.display === "standalone" &&
        /^#[0-9a-f]{6}$/i.test(manifest.theme_color),
        "the manifest has a name, a short name, display standalone and a theme colour");
  const icons = [{ src: head.icon, sizes: "48x48" }].concat(manifest.icons.map(icon => ({
    src: new URL(icon.src, head.manifest).href, sizes: icon.sizes })));
  for (const size of ["48", "192", "512"]) {
    const icon = icons.find(i => i.sizes === size + "x" + size);
    const bytes = icon ? Buffer.from(await (await fetch(icon.src)).arrayBuffer()) : Buffer.alloc(0);
    const expected = fs.readFileSync(path.join(native, "icon-" + size + ".png"));
    check(bytes.equals(expected), "the " + size + " pixel knight icon is zamu-icon's (" + bytes.length + " bytes)");
  }

  await page.click("#fullscreen");
  check(await waitFor("full screen", () => page.evaluate(() => document.fullscreenElement === document.getElementById("play"))),
        "#fullscreen shows the board in full screen");
  await page.evaluate(() => document.exitFullscreen());

  const controlled = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return !!registration.active;
  });
  check(controlled, "a service worker is active for the page");
  // Both builds of the program are kept: a browser without promise integration plays offline too.
  const kept = await page.evaluate(async () => {
    const names = [];
    for (const key of await caches.keys()) {
      for (const request of await (await caches.open(key)).keys()) names.push(new URL(request.url).pathname.split("/").pop());
    }
    return names;
  });
  const programFiles = ["zamu.js", "zamu.wasm", "zamu-asyncify.js", "zamu-asyncify.wasm"];
  check(programFiles.every(file => kept.includes(file)),
        "the offline copy keeps both builds of the program (" + programFiles.filter(file => kept.includes(file)) + ")");
  await page.setOfflineMode(true);
  try {
    await page.reload();
    check(await waitFor("offline welcome", async () =>
      (await consoleText(page)).includes("WELCOME TO PLAY ZAMU CHESS!") && (await consoleText(page)).endsWith("Name is >")),
          "reloaded without network, the page shows the welcome");
    await page.keyboard.press("Enter");
    await pressKeys(page, "xg");
    await expectPicture(page, "board.png", "and plays without network");
  } finally {
    await page.setOfflineMode(false);
  }
  await page.close();
}

// A file that does not load is named in one line, with the reason: the one this browser needs.
async function loadErrors(browser) {
  for (const [folder, file, fallback] of [["no-wasm", "zamu.wasm", false], ["no-js", "zamu.js", false],
                                          ["no-asyncify-wasm", "zamu-asyncify.wasm", true]]) {
    const page = await browser.newPage();
    if (fallback) await page.evaluateOnNewDocument(withoutPromiseIntegration);
    await page.goto(brokenUrl + folder + "/");
    const said = await waitFor("load error", async () => (await consoleText(page)).includes(file + ":"));
    const text = (await consoleText(page)).trim();
    check(said && text === file + ": HTTP 404 File not found",
          "a page without " + file + " says so in one line (" + JSON.stringify(text) + ")");
    await page.close();
  }
}

// Two tabs never write one record file: the second is told, and gives another name.
async function twoTabs(browser) {
  const first = await openPage(browser, "?seed=" + seed);
  const second = await openPage(browser, "?seed=" + seed);
  for (const page of [first, second]) await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >"));
  await first.type("#console-input", "tabs.txt");
  await first.keyboard.press("Enter");
  await waitFor("echo", async () => (await consoleText(first)).includes("Name is >tabs.txt\n"));
  await second.type("#console-input", "tabs.txt");
  await second.keyboard.press("Enter");
  check(await waitFor("in use", async () => (await consoleText(second)).includes("tabs.txt is being written in another tab")) &&
        !(await consoleText(second)).includes("Name is >tabs.txt\n"),
        "a second tab is told the record name is in use, and asked again");
  await second.$eval("#console-input", input => { input.value = ""; });
  await second.type("#console-input", "tabs-2.txt");
  await second.keyboard.press("Enter");
  check(await waitFor("echo", async () => (await consoleText(second)).includes("Name is >tabs-2.txt\n")),
        "another name is taken");
  // Each tab plays a move into its own record.
  for (const page of [first, second]) {
    await pressKeys(page, "xg");
    await expectPicture(page, "board.png", "each tab gets its board");
    await pressKeys(page, "e2e4");
    await expectPicture(page, "reply.png", "each tab plays its move");
  }
  const stored = await first.evaluate(() => ["tabs.txt", "tabs-2.txt"].map(name =>
    (localStorage.getItem("zamu-file:" + name) || "").length));
  check(stored[0] > 0 && stored[1] > 0, "both tabs' records are stored (" + stored + " bytes)");
  await first.close();
  await second.close();
}

// A page loaded again still offers the record of the earlier visit.
async function recordKeptAcrossVisits(browser) {
  const page = await openPage(browser, "?seed=" + seed);
  await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >"));
  const linkText = await page.$eval("#record", e => e.textContent);
  check(linkText.includes("games.txt"), "the record of the last visit is kept in the browser's storage (" + linkText + ")");
  await page.close();
}

// A page timer every 20 ms, to see whether the page stays responsive meanwhile.
async function startTicks(page) {
  await page.evaluate(() => {
    window.ticks = [];
    window.presentsBefore = Module.page.presents;
    window.tickTimer = setInterval(() => window.ticks.push(performance.now()), 20);
  });
}

// The ticks since startTicks, the longest gap between two and the pictures presented meanwhile.
async function stopTicks(page) {
  const { ticks, presents } = await page.evaluate(() => {
    clearInterval(window.tickTimer);
    return { ticks: window.ticks, presents: Module.page.presents - window.presentsBefore };
  });
  let longest = 0;
  for (let i = 1; i < ticks.length; ++i) longest = Math.max(longest, ticks[i] - ticks[i - 1]);
  return { count: ticks.length, longest, presents };
}

// During a five-second think a timer of the page keeps firing.
async function responsiveWhileThinking(browser) {
  const page = await openPage(browser, "?seed=" + seed);
  await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >"));
  await page.keyboard.press("Enter");
  await pressKeys(page, "xg");
  // Keys typed ahead of the move prompt are dropped there, as on the PC.
  await expectPicture(page, "board.png", "the think's game starts at the move prompt");
  await pressKeys(page, "/+++++book");
  await expectPicture(page, "level5.png", "level 5 seconds and the book off, as natively");
  await startTicks(page);
  await pressKeys(page, "move");
  await sleep(4500);
  const { count, longest, presents } = await stopTicks(page);
  check(count > 60 && longest < 250,
        "a page timer keeps firing while the computer thinks (" + count + " ticks, longest gap " +
        Math.round(longest) + " ms)");
  check(presents > 10, "the positions count is drawn while the computer thinks (" + presents + " pictures)");
  await page.close();
}

// The Asyncify build, in a browser without JavaScript Promise Integration: the title, G, a move
// and the computer's reply searched for a second with the page's timers going on, and the end.
async function asyncifyFallback(browser) {
  const page = await openPage(browser, "?seed=" + seed, { fallback: true });
  check(await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >")),
        "without promise integration the page asks for the record file");
  const fetched = await wasmFetched(page);
  check(fetched.join() === "zamu-asyncify.wasm", "without promise integration it runs zamu-asyncify.wasm (" + fetched + ")");
  await page.keyboard.press("Enter");             // no record file
  await pressKeys(page, "xg");
  await expectPicture(page, "board.png", "the Asyncify build shows the title and, after G, the board as natively");
  await pressKeys(page, "/+book");
  await expectPicture(page, "level1.png", "level 1 second and the book off, as natively: the reply is searched");
  await startTicks(page);
  // The game's moves as the page's PGN file holds them (its slot may hold earlier games too).
  const pgnKept = () => page.evaluate(() => localStorage.getItem("zamu-pgn:" + Module.page.pgnSlot) || "");
  const pgnBefore = await pgnKept();
  await pressKeys(page, "e2e4");
  let moves = "";
  await waitFor("reply", async () => {
    const pgn = await pgnKept();
    if (pgn === pgnBefore) return false;
    const chess = new Chess();
    chess.loadPgn(pgn.split(/\n(?=\[Event )/).pop());
    moves = chess.history().join(" ");
    return chess.history().length === 2;
  });
  const { count, longest } = await stopTicks(page);
  check(/^e4 \S+$/.test(moves) && count > 20 && longest < 250,
        "e2e4 is played and the computer's searched reply follows, a page timer firing meanwhile (" + moves + "; " +
        count + " ticks, longest gap " + Math.round(longest) + " ms)");
  await pressKeys(page, "exit");
  await expectReport(page, "out", "exit shows the closing report, as natively");
  await pressKeys(page, " ");
  check(await waitFor("end", async () => (await page.$eval("#status", e => e.textContent)).includes("ended") &&
                      await page.$eval("#again", e => !e.hidden)),
        "the last key ends the Asyncify build's program, and the page offers #again");
  await page.close();
}

async function bench(browser) {
  const page = await openPage(browser, "?bench");
  const done = await waitFor("bench", async () => /Nodes\/second: \d+\n?$/.test(await consoleText(page)), 30000);
  const lines = (await consoleText(page)).trimEnd().split("\n");
  check(done && /^Nodes searched: \d+$/.test(lines[lines.length - 2]) && /^Nodes\/second: \d+$/.test(lines[lines.length - 1]),
        "?bench writes the bench into the console, ending in Nodes searched and Nodes/second");
  const nativeLines = fs.readFileSync(path.join(native, "bench"), "latin1").trimEnd().split("\n");
  check(lines[lines.length - 2] === nativeLines[nativeLines.length - 2], "the bench searches the same positions as natively");
  console.log("info page " + lines[lines.length - 1] + ", native " + nativeLines[nativeLines.length - 1]);
  await page.close();
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.ZAMU_CHROMIUM,
    headless: true,
    userDataDir: process.env.ZAMU_PROFILE,
    args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--disable-dev-shm-usage"].concat(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
  });
  try {
    await playScriptedGame(browser);
    await recordKeptAcrossVisits(browser);
    await responsiveWhileThinking(browser);
    await phoneGame(browser);
    await phoneMateProblem(browser);
    await resumeAfterReload(browser);
    await twoTabs(browser);
    await installableAndOffline(browser);
    await loadErrors(browser);
    await bench(browser);
    await asyncifyFallback(browser);
  } finally {
    await browser.close();
  }
  process.exit(failures === 0 ? 0 : 1);
})().catch(error => {
  console.error("FAIL " + (error && error.stack || error));
  process.exit(1);
});
