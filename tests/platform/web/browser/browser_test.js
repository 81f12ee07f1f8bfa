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

const url = process.env.ZAMU_URL;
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
    if (await test()) return true;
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

async function openPage(browser, query) {
  const page = await browser.newPage();
  page.on("pageerror", error => check(false, "no error on the page: " + error.message));
  await page.setViewport({ width: 1280, height: 1000 });
  await page.goto(url + query);
  return page;
}

async function playScriptedGame(browser) {
  const page = await openPage(browser, "?seed=" + seed);
  check(await waitFor("welcome", async () => (await consoleText(page)).includes("WELCOME TO PLAY ZAMU CHESS!")),
        "the console shows the welcome text");
  check(await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >")),
        "the console asks for the record file");
  await page.type("#console-input", "games.txt");
  await page.keyboard.press("Enter");
  check(await waitFor("echo", async () => (await consoleText(page)).includes("Name is >games.txt\n")),
        "the record name is answered in the console");
  check(await page.evaluate(() => document.activeElement !== document.getElementById("console-input")),
        "the console's input lets go of the keys once the line is sent");

  await pressKeys(page, "x");     // ends the title screen
  await pressKeys(page, "g");     // a game, no set-up
  await expectPicture(page, "board.png", "the board at the first move prompt equals the native picture");

  await pressKeys(page, "e2e4");
  await expectPicture(page, "reply.png", "e2e4 typed is played and the book reply appears, as natively");

  await clickSquare(page, "d2");
  await sleep(100);
  await clickSquare(page, "d4");
  await expectPicture(page, "reply2.png", "two clicks (d2, d4) play a move, and the reply appears, as natively");

  const expectedRecord = fs.readFileSync(path.join(native, "games.txt"));
  await pressKeys(page, "exit");
  const nativeOut = fs.readFileSync(path.join(native, "out"), "latin1");
  const report = nativeOut.slice(nativeOut.indexOf("                  ZAMU 4 version")).trimEnd();
  check(await waitFor("report", async () => (await consoleText(page)).trimEnd() === report),
        "exit shows the closing report, as natively");

  const recordBytes = Buffer.from(await page.evaluate(async () => {
    const link = document.getElementById("record");
    const keep = event => event.preventDefault();   // the bytes, not a file in the downloads
    link.addEventListener("click", keep);
    link.click();
    link.removeEventListener("click", keep);
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return btoa(String.fromCharCode.apply(null, bytes));
  }), "base64");
  check(recordBytes.equals(expectedRecord),
        "the record link's bytes equal the native record (" + recordBytes.length + " and " +
        expectedRecord.length + " bytes)");

  await pressKeys(page, " ");     // the closing report's last key
  check(await waitFor("end", async () => (await page.$eval("#status", e => e.textContent)).includes("ended")),
        "the last key ends the program");
  await page.close();
}

// A page loaded again still offers the record of the earlier visit.
async function recordKeptAcrossVisits(browser) {
  const page = await openPage(browser, "?seed=" + seed);
  await waitFor("prompt", async () => (await consoleText(page)).endsWith("Name is >"));
  const linkText = await page.$eval("#record", e => e.textContent);
  check(linkText.includes("games.txt"), "the record of the last visit is kept in the browser's storage (" + linkText + ")");
  await page.close();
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
  await page.evaluate(() => {
    window.ticks = [];
    window.presentsBefore = Module.page.presents;
    window.tickTimer = setInterval(() => window.ticks.push(performance.now()), 20);
  });
  await pressKeys(page, "move");
  await sleep(4500);
  const { ticks, presents } = await page.evaluate(() => {
    clearInterval(window.tickTimer);
    return { ticks: window.ticks, presents: Module.page.presents - window.presentsBefore };
  });
  let longest = 0;
  for (let i = 1; i < ticks.length; ++i) longest = Math.max(longest, ticks[i] - ticks[i - 1]);
  check(ticks.length > 60 && longest < 250,
        "a page timer keeps firing while the computer thinks (" + ticks.length + " ticks, longest gap " +
        Math.round(longest) + " ms)");
  check(presents > 10, "the positions count is drawn while the computer thinks (" + presents + " pictures)");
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
    await bench(browser);
  } finally {
    await browser.close();
  }
  process.exit(failures === 0 ? 0 : 1);
})().catch(error => {
  console.error("FAIL " + (error && error.stack || error));
  process.exit(1);
});
