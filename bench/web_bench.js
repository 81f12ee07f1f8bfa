// Loads the page's ?bench=N (ZAMU_URL) in chromium and prints the WebAssembly file the page ran,
// the bench's Nodes searched, and the Nodes/second of each run, one line each.  ZAMU_FALLBACK=1
// takes promise integration away from the page first, so that it runs its Asyncify build.
"use strict";
const puppeteer = require("puppeteer-core");

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.ZAMU_CHROMIUM,
    headless: true,
    userDataDir: process.env.ZAMU_PROFILE,
    args: ["--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--disable-dev-shm-usage"].concat(process.getuid() === 0 ? ["--no-sandbox"] : []),
  });
  const page = await browser.newPage();
  if (process.env.ZAMU_FALLBACK === "1") {
    await page.evaluateOnNewDocument(() => {
      delete WebAssembly.Suspending;
    });
  }
  await page.goto(process.env.ZAMU_URL);
  await page.waitForFunction(() => /bench done/.test(document.getElementById("status").textContent),
                             { timeout: 600000, polling: 200 });
  const text = await page.$eval("#console", e => e.textContent);
  const wasm = await page.evaluate(() => performance.getEntriesByType("resource")
    .map(entry => new URL(entry.name).pathname.split("/").pop()).filter(name => name.endsWith(".wasm")));
  console.log(wasm.join(" "));
  console.log([...text.matchAll(/Nodes searched: (\d+)/g)].map(m => m[1]).join(" "));
  console.log([...text.matchAll(/Nodes\/second: (\d+)/g)].map(m => m[1]).join(" "));
  await browser.close();
})().catch(error => {
  console.error(error);
  process.exit(1);
});
