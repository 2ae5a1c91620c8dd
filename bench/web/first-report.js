// The web page's figures: the size of what a browser downloads (gzipped, as a server sends
// it), and the time from opening the page to its first report in headless chromium, from a
// web server (index.html?mek=samples/atl1.mek, and a link that carries the sample), from the
// disk (until a file can be shown), and offline (a reload the worker serves with the server
// gone), and a folder of 10,000 variants into the Variant Tree and the Variant Table (a
// criteria keystroke and a sort).
//   node --no-experimental-fetch first-report.js SITE_DIR ROUNDS
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const siteDir = path.resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 21);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const gzipped = (data) => zlib.gzipSync(data, {level: 9}).length;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

function sizes() {
  // The page's own files, then what its worker keeps besides (listed in sw.js).
  const page = ['tallyscope-core.js', 'tallyscope-page.js', 'tallyscope-sheet.js', 'tallyscope-tree.js',
                'tallyscope-table.js', 'tallyscope-compare.js', 'tallyscope.js',
                'index.html', 'tallyscope.css'];
  const worker = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
  const kept = JSON.parse(worker.match(/const FILES = (\[[^\]]+\])/)[1].replace(/'/g, '"'));
  let pageTotal = 0;
  let total = 0;
  for (const file of [...page, 'sw.js', ...kept.filter((name) => !page.includes(name))]) {
    const data = fs.readFileSync(path.join(siteDir, file));
    total += gzipped(data);
    if (page.includes(file)) pageTotal += gzipped(data);
    console.log(`${file.padEnd(32)} ${kb(data.length).padStart(10)}, gzipped ${kb(gzipped(data)).padStart(9)}`);
  }
  // The .wasm travels inside tallyscope-core.js gzipped, then base64; alone it would be this.
  const core = fs.readFileSync(path.join(siteDir, 'tallyscope-core.js'), 'latin1');
  const packed = core.match(/const packed = '([A-Za-z0-9+/=]+)'/)[1];
  const wasm = zlib.gunzipSync(Buffer.from(packed, 'base64'));
  const glue = core.replace(packed, '');
  console.log(`${'  the core\'s .wasm alone'.padEnd(32)} ${kb(wasm.length).padStart(10)}, gzipped ${kb(gzipped(wasm)).padStart(9)}`);
  console.log(`${'  the core\'s JS glue alone'.padEnd(32)} ${kb(glue.length).padStart(10)}, gzipped ${kb(gzipped(Buffer.from(glue))).padStart(9)}`);
  console.log(`the page's own files, gzipped: ${kb(pageTotal)}`);
  console.log(`everything a browser downloads, the worker's whole site with it, gzipped: ${kb(total)} (goal: under 200 KB)`);
}

async function main() {
  sizes();
  const server = http.createServer((request, response) => {
    const file = path.join(siteDir, path.normalize(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(siteDir) || !fs.existsSync(file) || !fs.statSync(file).isFile())
      return response.writeHead(404).end();
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
                   '.webmanifest': 'application/manifest+json'};
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyscope-bench-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});

  const mark = (page, name) => page.waitForFunction(
    (wanted) => performance.getEntriesByName(wanted)[0]?.startTime, {}, name).then((handle) => handle.jsonValue());
  // The sample's link, made by the site's own core (node runs it as the page does).
  const core = await require(path.join(siteDir, 'tallyscope-core.js'))();
  const link = `#${core.makeLink('atl1.mek', fs.readFileSync(path.join(siteDir, 'samples', 'atl1.mek'))).fragment}`;
  const served = [];
  const linked = [];
  const fromDisk = [];
  for (let round = 0; round < rounds + 1; ++round) {
    // A fresh page with no cache each time: the first visit, not a reload.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    await page.goto(`${origin}/index.html?mek=samples/atl1.mek`);
    const first = await mark(page, 'tallyscope-first-report');
    const other = await context.newPage();
    await other.setCacheEnabled(false);
    await other.goto(`${origin}/index.html${link}`);
    const fromLink = await mark(other, 'tallyscope-first-report');
    await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
    const ready = await mark(page, 'tallyscope-core-ready');
    if (round > 0) { // the first round warms the browser itself up
      served.push(first);
      linked.push(fromLink);
      fromDisk.push(ready);
    }
    await context.close();
  }

  // Offline: one visit installs the worker, the server goes, each reload is served by it.
  const offlineServer = http.createServer(server.listeners('request')[0]);
  await new Promise((resolve) => offlineServer.listen(0, '127.0.0.1', resolve));
  const offlineContext = await browser.createBrowserContext();
  const offlinePage = await offlineContext.newPage();
  await offlinePage.goto(`http://127.0.0.1:${offlineServer.address().port}/index.html?mek=samples/atl1.mek`);
  await offlinePage.evaluate(() => new Promise((resolve) => {
    if (navigator.serviceWorker.controller) resolve();
    else navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
  }));
  offlineServer.closeAllConnections();
  await new Promise((resolve) => offlineServer.close(resolve));
  const offline = [];
  for (let round = 0; round < rounds + 1; ++round) {
    await offlinePage.reload();
    const first = await mark(offlinePage, 'tallyscope-first-report');
    if (round > 0) offline.push(first);
  }
  await offlineContext.close();
  // A folder of 10,000 variants (copies of the samples) picked with Open folder.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tallyscope-folder-'));
  const samples = fs.readdirSync(path.join(siteDir, 'samples')).filter((name) => name.endsWith('.mek'));
  for (let i = 0; fs.readdirSync(folder).length < 10000; ++i)
    for (const name of samples)
      fs.copyFileSync(path.join(siteDir, 'samples', name), path.join(folder, `${name.slice(0, 3)}${i}${name}`));
  const page = await browser.newPage();
  await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
  await mark(page, 'tallyscope-core-ready');
  // The page empties its input once it has the files; the bench keeps them for reading alone.
  await page.evaluate(() => document.addEventListener('change', (event) => {
    window.benchFolderFiles = [...event.target.files];
  }, true));
  await (await page.$('#folder-input')).uploadFile(folder);
  await mark(page, 'tallyscope-folder-shown');
  const [start, firstShown, shown] = await page.evaluate(() => ['start', 'first-shown', 'shown'].map(
    (step) => performance.getEntriesByName(`tallyscope-folder-${step}`)[0]?.startTime));
  const leaves = await page.$$eval('#tree .leaf', (items) => items.length);
  // Where the listing's time goes: the same files' first bytes read again as the page reads
  // them, with no core and no drawing. Chromium reads each file for a page at a cost of its
  // own (on its browser process's IO thread), whichever API or thread asks.
  const readAlone = await page.evaluate(async () => {
    const files = window.benchFolderFiles;
    const begin = performance.now();
    let next = 0;
    await Promise.all(Array.from({length: 64}, async () => {
      for (let i = next++; i < files.length; i = next++) await window.Tallyscope.readHead(files[i]);
    }));
    return performance.now() - begin;
  });
  console.log(`a folder of ${leaves} variants into the Variant Tree: listed and drawn in ${(shown - start).toFixed(0)} ms ` +
              `(goal: under 1 s), the tree first drawn after ${firstShown ? (firstShown - start).toFixed(0) : '-'} ms; ` +
              `its files' first bytes read alone, no core, no drawing: ${readAlone.toFixed(0)} ms`);
  // The Variant Table of the same folder: a keystroke in the criteria line and a click on a
  // heading, each until the rows are drawn again.
  await page.waitForSelector('#table-view:not([hidden])');
  const tableTimes = await page.evaluate((rounds) => {
    const input = document.getElementById('criteria');
    const grid = document.getElementById('variant-grid');
    const timed = (action) => {
      const start = performance.now();
      action();
      void grid.offsetHeight; // the rows laid out
      return performance.now() - start;
    };
    const keystrokes = [];
    const sorts = [];
    for (let round = 0; round < rounds; ++round) {
      // "tons:>5" to "tons:>50": one character more, as a user types it.
      input.value = 'tons:>5';
      input.dispatchEvent(new Event('input'));
      keystrokes.push(timed(() => {
        input.value = 'tons:>50';
        input.dispatchEvent(new Event('input'));
      }));
    }
    input.value = '';
    input.dispatchEvent(new Event('input'));
    const heading = grid.querySelector('thead th[data-column="3"]');
    for (let round = 0; round < rounds; ++round) sorts.push(timed(() => heading.click()));
    // A letter no row's cell starts with: type-ahead looks at every row.
    const misses = [];
    for (let round = 0; round < rounds; ++round) {
      const cell = grid.querySelector('tbody td[tabindex="0"], thead th[tabindex="0"]');
      misses.push(timed(() => cell.dispatchEvent(new KeyboardEvent('keydown', {key: '~', bubbles: true}))));
    }
    return {keystrokes, sorts, misses, rows: document.getElementById('table-count').textContent};
  }, rounds);
  const times = (values) => `median ${median(values).toFixed(1)} ms, slowest ${Math.max(...values).toFixed(1)} ms`;
  console.log(`a criteria keystroke over the table of ${tableTimes.rows}: ${times(tableTimes.keystrokes)} (goal: under 50 ms)`);
  console.log(`sorting that table by a heading: ${times(tableTimes.sorts)} (goal: under 50 ms)`);
  console.log(`a type-ahead letter that no row starts with, over that table: ${times(tableTimes.misses)}`);
  fs.rmSync(folder, {recursive: true, force: true});

  const figure = (values) => `median ${median(values).toFixed(0)} ms, slowest ${Math.max(...values).toFixed(0)} ms of ${rounds}`;
  console.log(`opening the page to its first report, served, ?mek=samples/atl1.mek: ${figure(served)} (goal: under 100 ms)`);
  console.log(`opening the page to its first report, served, from a link that carries atl1.mek: ${figure(linked)} ` +
              '(goal: under 100 ms)');
  console.log(`reloading the page offline to its first report, ?mek=samples/atl1.mek: ${figure(offline)} (goal: under 150 ms)`);
  console.log(`opening the page from the disk until it can show a file: median ${median(fromDisk).toFixed(0)} ms, ` +
              `slowest ${Math.max(...fromDisk).toFixed(0)} ms of ${rounds}`);
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
