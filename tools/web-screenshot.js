// Takes docs/web-screenshot.png: the page in headless chromium with the samples folder in the
// Variant Tree and one variant open. node tools/web-screenshot.js SITE_DIR SAMPLES_DIR OUT.png
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const [siteDir, samplesDir, out, scheme] = process.argv.slice(2);
(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyscope-shot-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--hide-scrollbars'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  const page = await browser.newPage();
  await page.setViewport({width: 1440, height: 1200});
  if (scheme) await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
  await page.goto(pathToFileURL(path.join(path.resolve(siteDir), 'index.html')).href);
  await page.waitForSelector('html[data-ready="true"]');
  await (await page.$('#folder-input')).uploadFile(path.resolve(samplesDir));
  await page.waitForSelector('#tree .leaf[data-file="atl1.mek"]');
  await page.click('#tree .leaf[data-file="atl1.mek"]');
  await page.click('#tree .leaf[data-file="atl2.mek"]');
  await page.waitForFunction(() => document.getElementById('title').textContent.includes('atl2.mek'));
  await page.screenshot({path: out, fullPage: true});
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
})();
