// Loads the page's ?bench=N (ZAMU_URL) in chromium and prints the Nodes/second of each run.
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
  await page.goto(process.env.ZAMU_URL);
  await page.waitForFunction(() => /bench done/.test(document.getElementById("status").textContent),
                             { timeout: 600000, polling: 200 });
  const text = await page.$eval("#console", e => e.textContent);
  console.log([...text.matchAll(/Nodes\/second: (\d+)/g)].map(m => m[1]).join(" "));
  await browser.close();
})().catch(error => {
  console.error(error);
  process.exit(1);
});
