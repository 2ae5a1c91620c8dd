// The web page in a real browser (the system's chromium, headless), used as a user uses it:
// files through the file button and by dropping, a folder through the folder button, a
// damaged and a random file, ?mek= links, Copy report and Print. Every report is held to what
// the native tallyscope-report prints, byte for byte, and no request may leave the site.
//   node page-test.js SITE_DIR TALLYSCOPE_REPORT SAMPLES_DIR WORKDIR CODE_PAGE_VARIANT
'use strict';
const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {after, before, describe, it} = require('node:test');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const [siteDir, reportTool, samplesDir, workDir, codePageVariant] =
  process.argv.slice(2).map((arg) => path.resolve(arg));
const samples = fs.readdirSync(samplesDir).filter((name) => name.endsWith('.mek')).sort();

// What the terminal tool prints, in UTF-8.
function native(...args) {
  const run = spawnSync(reportTool, args, {encoding: 'utf8'});
  return {status: run.status, out: run.stdout, err: run.stderr};
}

let browser;
let server;
let serverOrigin;
const requests = []; // every URL any page of this run asked for

// The site as a static host serves it: files only, nothing outside the site's folder.
function serve(root) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.mek': 'application/octet-stream'};
  return http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = '';
    try {
      file = path.join(root, path.normalize(decodeURIComponent(url.pathname)));
    } catch (error) {
      // no valid percent-encoding: no such file
    }
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
}

async function openPage(url) {
  const page = await browser.newPage();
  page.on('request', (request) => requests.push(request.url()));
  // Script errors, what the browser reports (a request the page's policy blocked, say) and
  // any dialog: the page tells everything in itself.
  const errors = [];
  page.on('dialog', (dialog) => {
    errors.push(`a dialog: ${dialog.message()}`);
    dialog.dismiss();
  });
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.errors = errors;
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return page;
}

// What the record sheet shows, read from the page: the diagram's texts and warnings, every
// slot (a cell across several slots counts for each), the groups and the notes.
const sheetShown = (page) => page.evaluate(() => {
  const locations = [...document.querySelectorAll('#diagram g.location')].map((group) => ({
    id: group.dataset.location,
    texts: [...group.querySelectorAll('text')].map((text) => text.textContent),
    over: group.classList.contains('over'),
  }));
  const slots = {};
  for (const table of document.querySelectorAll('#slots table.slots')) {
    const names = [];
    for (const cell of table.querySelectorAll('td:not([colspan])'))
      for (let i = 0; i < cell.rowSpan; ++i) names.push(cell.textContent);
    slots[table.dataset.location] = names;
  }
  const groups = [...document.querySelectorAll('#groups tr')].slice(1).map(
    (row) => [...row.children].map((cell) => cell.textContent));
  const figures = [...document.querySelectorAll('#figures tr')].map(
    (row) => [row.querySelector('th').textContent, row.querySelector('td').textContent]);
  const notes = [...document.querySelectorAll('#notes li.note')].map((item) => ({
    location: item.querySelector('.where').textContent || null,
    text: item.querySelector('.text').textContent,
    id: item.querySelector('.id').textContent,
  }));
  return {title: document.getElementById('title').textContent, locations, figures, slots, groups, notes,
          noNotes: !!document.querySelector('#notes li.none')};
});

// What the sheet must show, from `tallyscope-report --json`.
function sheetExpected(file, name) {
  const sheet = JSON.parse(spawnSync(reportTool, ['--json', file], {encoding: 'utf8'}).stdout);
  const dash = (value) => (value === null ? '-' : String(value));
  return {
    title: `${sheet.variant} - ${name}`,
    locations: sheet.locations.map((location) => ({
      id: location.id,
      texts: [location.id, String(location.armorFront),
              ...(location.armorRear !== 0 || ['RT', 'CT', 'LT'].includes(location.id) ? [`rear ${location.armorRear}`] : []),
              `IS ${dash(location.structure)}`],
      over: location.maxArmor !== null && location.armorFront + location.armorRear > location.maxArmor,
    })),
    figures: [
      ['Tonnage', String(sheet.tonnage)],
      ['Engine', `${sheet.engine.rating}${sheet.engine.xl ? ' XL' : ''}`],
      ['Walk / run', `${sheet.walk} / ${dash(sheet.run)}`],
      ['Sprint (MASC)', dash(sheet.sprint)],
      ['Jump', String(sheet.jump)],
      ['Heat sinks', `${sheet.heatSinks.count}${sheet.heatSinks.double ? ' double' : ''}`],
      ['Dissipation', String(sheet.heatSinks.dissipation)],
      ['Used', `${sheet.totalTons.toFixed(1)} t, ${sheet.totalSlots} slots`],
      ['Free', `${sheet.freeTons.toFixed(1)} t, ${sheet.freeSlots} slots`],
    ],
    slots: Object.fromEntries(sheet.locations.map((location) => [location.id, location.slots])),
    groups: [...sheet.weapons, ...sheet.ammo].map((group) => [group.name, String(group.count), group.tons.toFixed(1),
                                                              String(group.slots), group.locations.join(' ')]),
    notes: sheet.notes,
    noNotes: sheet.notes.length === 0,
  };
}

// The Variant Tree as `tallyscope-report --tree` prints it: the root, each chassis indented by
// two spaces, each leaf by four.
const treeText = (page) => page.$$eval('#tree .root > li', (roots) => {
  const root = roots[0];
  const lines = [root.querySelector('.root-text').textContent];
  for (const node of root.querySelectorAll('details.node')) {
    lines.push(`  ${node.querySelector('summary').textContent}`);
    for (const leaf of node.querySelectorAll('.leaf'))
      lines.push(`    ${leaf.textContent}`);
  }
  return lines.join('\n') + '\n';
});
// From the first chassis line on: the root shows the folder's path, which a browser never
// tells a page.
const belowRoot = (tree) => tree.slice(tree.indexOf('\n') + 1);

const fileUrl = pathToFileURL(path.join(siteDir, 'index.html')).href;
const report = (page) => page.$eval('#report', (pre) => pre.textContent);
const messages = (page) => page.$$eval('#messages .message-text', (items) => items.map((item) => item.textContent));

// Drops files or folders on the page as the user's desktop would: through the browser's own
// drag-and-drop input, not a made-up event.
async function drop(page, ...paths) {
  const session = await page.createCDPSession();
  const data = {items: [], files: paths, dragOperationsMask: 1};
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await session.send('Input.dispatchDragEvent', {type, x: 400, y: 300, data});
  await session.detach();
}

async function pick(page, selector, ...files) {
  const input = await page.$(selector);
  await input.uploadFile(...files);
}

before(async () => {
  fs.rmSync(workDir, {recursive: true, force: true});
  fs.mkdirSync(workDir, {recursive: true});
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(workDir, 'profile')}`];
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox'); // chromium refuses to start its sandbox as root
  browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args});
  server = serve(siteDir);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  serverOrigin = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

describe('the page from file://', () => {
  it('shows each sample picked with the file button exactly as the terminal prints it', async () => {
    const page = await openPage(fileUrl);
    for (const name of samples) {
      const file = path.join(samplesDir, name);
      await pick(page, '#file-input', file);
      await page.waitForFunction((wanted) => document.querySelector('#tabs [aria-current="true"]')?.textContent === wanted,
                                 {}, name);
      assert.equal(await report(page), native(file).out, name);
      assert.deepEqual(await sheetShown(page), sheetExpected(file, name), name);
    }
    // One tab per file, the last one showing.
    assert.equal((await page.$$('#tabs .tab')).length, samples.length);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('shows a name in the game\'s code page as the terminal and --json do', async () => {
    // A variant named "Café " and every byte from 0x80 to 0x9F, alone in a folder.
    const folder = path.join(workDir, 'code-page');
    fs.mkdirSync(folder, {recursive: true});
    const file = path.join(folder, 'atl9.mek');
    const [name, terminalName] = execFileSync(codePageVariant, [file], {encoding: 'utf8'}).split('\n');
    const page = await openPage(fileUrl);
    await pick(page, '#file-input', file);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(file).out);
    assert.ok((await report(page)).includes(`${terminalName} (50 TONS):`));
    assert.equal(await page.$eval('#title', (title) => title.textContent), `${name} - atl9.mek`);

    await pick(page, '#folder-input', folder);
    await page.waitForSelector('#tree .leaf');
    assert.equal(await page.$eval('#tree .leaf', (leaf) => leaf.textContent), `${name} (atl9.mek)`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('opens a file dropped anywhere on the page', async () => {
    const page = await openPage(fileUrl);
    await drop(page, path.join(samplesDir, 'tbr1.mek'));
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(samplesDir, 'tbr1.mek')).out);
    assert.equal(await page.$eval('#drop-hint', (hint) => hint.hidden), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('says why a dropped folder is not listed, since the browser reads none into a file:// page', async () => {
    const page = await openPage(fileUrl);
    await drop(page, samplesDir);
    await page.waitForSelector('#messages li');
    assert.deepEqual(await messages(page), [`Unable to list the folder ${path.basename(samplesDir)} here: use Open folder`]);
    await page.close();
  });

  it('lists a folder\'s own .mek files in the Variant Tree as the terminal lists the folder', async () => {
    // The samples, one in other letter case, a subfolder's file and a file of another kind.
    const folder = path.join(workDir, 'Variants');
    fs.mkdirSync(path.join(folder, 'more'), {recursive: true});
    for (const name of samples)
      fs.copyFileSync(path.join(samplesDir, name), path.join(folder, name === 'jen1.mek' ? 'JEN2.MEK' : name));
    fs.copyFileSync(path.join(samplesDir, 'awe1.mek'), path.join(folder, 'more', 'awe9.mek'));
    fs.writeFileSync(path.join(folder, 'readme.txt'), 'not a variant\n');

    const page = await openPage(fileUrl);
    await pick(page, '#folder-input', folder);
    await page.waitForSelector('#tree .leaf');
    const tree = await treeText(page);
    assert.equal(tree.split('\n')[0], 'Variants/');
    assert.equal(belowRoot(tree), belowRoot(native('--tree', folder).out));
    assert.ok(!tree.includes('awe9'), 'a subfolder\'s file is not listed');

    // A leaf opens its file.
    const leaf = await page.$('#tree .leaf[data-file="JEN2.MEK"]');
    await leaf.click();
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(folder, 'JEN2.MEK')).out);
    await page.close();
  });

  it('says "Unable to open" in the page for a damaged, a random and a misnamed file', async () => {
    // A sample whose weapon count says 99: no reader accepts it.
    const damaged = path.join(workDir, 'damaged.mek');
    const bytes = fs.readFileSync(path.join(samplesDir, 'atl1.mek'));
    const atWeaponCount = 16; // after the tonnage, walking MP, jump jets and heat sinks
    bytes.writeInt32LE(99, atWeaponCount);
    fs.writeFileSync(damaged, bytes);
    // Random bytes, drawn until the native tool refuses them too.
    const random = path.join(workDir, 'random.mek');
    let seed = 1;
    do {
      const noise = Buffer.alloc(700);
      for (let i = 0; i < noise.length; ++i) {
        seed = (seed * 1103515245 + 12345) & 0x7fffffff;
        noise[i] = seed >> 16;
      }
      fs.writeFileSync(random, noise);
    } while (native(random).status === 0);
    const misnamed = path.join(workDir, 'atl1.txt');
    fs.copyFileSync(path.join(samplesDir, 'atl1.mek'), misnamed);
    for (const file of [damaged, misnamed])
      assert.equal(native(file).status, 1, file);

    const page = await openPage(fileUrl);
    await pick(page, '#file-input', damaged, random, misnamed, path.join(samplesDir, 'hch1.mek'));
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    // Each with the reason the native tool gives.
    const reason = (file) => native(file).err.trim().replace(/^Unable to open .*?: /, '');
    assert.deepEqual(await messages(page), [
      'Unable to open damaged.mek: its weapon list claims 99 entries, at most 32',
      `Unable to open random.mek: ${reason(random)}`,
      'Unable to open atl1.txt: not a .mek file',
    ]);
    // The file that opens still does, and each message goes away when dismissed.
    assert.equal(await report(page), native(path.join(samplesDir, 'hch1.mek')).out);
    await page.click('#messages .dismiss');
    assert.equal((await messages(page)).length, 2);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('fetches nothing from a file:// page, whatever ?mek= says', async () => {
    const page = await openPage(`${fileUrl}?mek=atl1.mek`);
    assert.match((await messages(page))[0], /^Unable to open atl1\.mek/);
    assert.equal(await page.$eval('#variant', (article) => article.hidden), true);
    await page.close();
  });
});

describe('the page from a web server', () => {
  it('loads ?mek=RELATIVE_URL on start and shows it as the terminal does', async () => {
    const page = await openPage(`${serverOrigin}/index.html?mek=samples/awe1.mek&other=ignored`);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(samplesDir, 'awe1.mek')).out);
    await page.close();
  });

  it('lists a folder dropped on the page as the terminal lists it', async () => {
    const page = await openPage(`${serverOrigin}/index.html`);
    await drop(page, samplesDir, path.join(samplesDir, 'mdg1.mek'));
    await page.waitForSelector('#tree .leaf');
    const tree = await treeText(page);
    assert.equal(tree.split('\n')[0], `${path.basename(samplesDir)}/`);
    assert.equal(belowRoot(tree), belowRoot(native('--tree', samplesDir).out));
    // The file dropped with it opens.
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(samplesDir, 'mdg1.mek')).out);
    await page.close();
  });

  it('refuses ?mek= for another origin and for names other than .mek', async () => {
    for (const [query, shown] of [
      ['https://elsewhere.invalid/x.mek', /^Unable to open https:\/\/elsewhere\.invalid\/x\.mek/],
      ['//elsewhere.invalid/x.mek', /^Unable to open \/\/elsewhere\.invalid\/x\.mek/],
      ['samples/../index.html', /^Unable to open samples\/\.\.\/index\.html/],
      ['javascript:alert(1)//x.mek', /^Unable to open javascript:alert\(1\)\/\/x\.mek: only/],
      ['file:///tmp/x.mek', /^Unable to open file:\/\/\/tmp\/x\.mek: only/],
      ['samples/missing.mek', /^Unable to open missing\.mek$/],
      // A name that is no valid percent-encoding once decoded.
      ['samples/100%.mek', /^Unable to open 100%\.mek$/],
    ]) {
      const page = await openPage(`${serverOrigin}/index.html?mek=${encodeURIComponent(query)}`);
      await page.waitForSelector('#messages li');
      assert.match((await messages(page))[0], shown, query);
      assert.equal(await page.$eval('#variant', (article) => article.hidden), true, query);
      await page.close();
    }
  });

  it('copies the report with Copy report', async () => {
    await browser.defaultBrowserContext().overridePermissions(serverOrigin, ['clipboard-read', 'clipboard-write',
                                                                             'clipboard-sanitized-write']);
    const page = await openPage(`${serverOrigin}/index.html?mek=samples/cmd1.mek`);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    await page.click('#copy-report');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Report copied');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), native(path.join(samplesDir, 'cmd1.mek')).out);
    await page.close();
  });

  it('prints the record sheet without the page\'s controls', async () => {
    const page = await openPage(`${serverOrigin}/index.html?mek=samples/atl1.mek`);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    await page.emulateMediaType('print');
    const shown = await page.evaluate(() => Object.fromEntries(
      ['toolbar', 'tabs', 'tree-pane', 'report', 'sheet', 'notes-pane'].map(
        (id) => [id, getComputedStyle(document.getElementById(id)).display !== 'none'])));
    assert.deepEqual(shown, {toolbar: false, tabs: false, 'tree-pane': false, report: true, sheet: true,
                             'notes-pane': true});
    await page.close();
  });
});

describe('requests', () => {
  it('went to the site alone: no other origin was ever asked for anything', () => {
    assert.ok(requests.length > 10, `${requests.length} requests seen`);
    const siteUrl = pathToFileURL(siteDir + path.sep).href;
    const elsewhere = requests.filter((url) => !(url.startsWith(siteUrl) || url.startsWith(`${serverOrigin}/`) ||
                                                 url.startsWith('data:')));
    assert.deepEqual(elsewhere, []);
  });
});
