// The page in a real browser: karvo-scan's page of tests/scan/bank and of
// tests/page/shop (a cycle of calls, code outside every procedure and a line
// of markup), and karvo-view's page of a report of examples/, opened in
// headless Chromium and used as a reader would: hovering cells, clicking
// them, filtering, ordering, folding and switching to procedures. It checks
// what is drawn, never how fast.
//
//   node tests/page/page_test.js BUILD_DIR
//
// Needs puppeteer-core and chromium (tests/page/browser.js); without them
// every test is skipped with the reason. .ci/run runs it.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, it} = require('node:test');
const {find, launch} = require('./browser.js');

const repository = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repository, 'build'));
const found = find();
const skip = found.missing || false;
if (skip) console.log('page_test.js: skipped: ' + skip);

let browser = null;
let work = null;

function run(program, args, cwd) {
  childProcess.execFileSync(program, args, {cwd: cwd, stdio: ['ignore', 'ignore', 'inherit']});
}
// The text of a line of a source, as its call site's list gives it.
function lineOf(file, line) {
  return fs.readFileSync(file, 'utf8').split('\n')[line - 1];
}

// --- What the page draws, read in the page.

function drawn() {
  const table = document.getElementById('matrix');
  const shown = (element) => element.offsetParent !== null || element.getClientRects().length > 0;
  const rows = [];
  for (const section of [table.tHead, ...table.tBodies, table.tFoot]) {
    if (!shown(section)) continue;
    for (const tr of section.rows) {
      if (!shown(tr)) continue;
      if (tr.classList.contains('groups')) {
        const groups = Array.from(tr.cells).filter((cell) => shown(cell) && cell.textContent);
        rows.push('groups: ' + groups.map((cell) => cell.textContent + ' ' + cell.colSpan).join(', '));
      } else if (tr.classList.contains('file')) {
        rows.push('# ' + tr.textContent);
      } else {
        const cells = [];
        for (const cell of tr.cells) {
          if (!shown(cell)) continue;
          for (let i = 0; i < cell.colSpan; ++i) cells.push(cell.textContent);
        }
        rows.push(cells.join('|'));
      }
    }
  }
  return rows;
}

function sitesShown() {
  const box = document.getElementById('sites');
  if (box.hidden) return null;
  return {
    heading: box.querySelector('strong').textContent,
    sites: Array.from(box.querySelectorAll('li'), (item) => item.textContent),
    notes: Array.from(box.querySelectorAll(':scope > p'), (p) => p.textContent).slice(1),
    elements: Array.from(box.querySelectorAll('*'), (element) => element.tagName.toLowerCase()),
  };
}

class Page {
  static async open(file) {
    const page = new Page();
    page.tab = await browser.newPage();
    await page.tab.setViewport({width: 1200, height: 800});
    page.errors = [];
    page.tab.on('pageerror', (error) => page.errors.push(error.message));
    await page.tab.goto('file://' + file, {waitUntil: 'load'});
    return page;
  }
  drawn() {
    return this.tab.evaluate(drawn);
  }
  text(selector) {
    return this.tab.$eval(selector, (element) => element.textContent);
  }
  shown() {
    return this.text('#shown');
  }
  sites() {
    return this.tab.evaluate(sitesShown);
  }
  // The middle of the cell where the row labelled ROW meets the column of NAME.
  async point(row, name) {
    const point = await this.tab.evaluate((row, name) => {
      const table = document.getElementById('matrix');
      const heads = Array.from(table.querySelectorAll('tbody:not([hidden]) tr:not([hidden]) > th'));
      const head = heads.find((th) => th.textContent === row);
      const column = Array.from(table.tHead.rows[1].cells).find((th) => th.textContent === name && !th.hidden);
      if (!head || !column) return null;
      const across = column.getBoundingClientRect();
      const down = head.getBoundingClientRect();
      return {x: across.left + across.width / 2, y: down.top + down.height / 2};
    }, row, name);
    assert.ok(point, `no cell of ${row} and ${name} is drawn`);
    return point;
  }
  async hover(row, name) {
    const {x, y} = await this.point(row, name);
    await this.tab.mouse.move(x, y);
    return this.text('#hover');
  }
  async click(row, name) {
    const {x, y} = await this.point(row, name);
    await this.tab.mouse.click(x, y);
    return this.sites();
  }
  async order(name) {
    await this.tab.select('#order', name);
    return this.drawn();
  }
  async filter(text) {
    await this.tab.click('#filter', {count: 3});
    await this.tab.keyboard.press('Backspace');
    if (text) await this.tab.type('#filter', text);
    return this.drawn();
  }
  close() {
    assert.deepEqual(this.errors, []);
    return this.tab.close();
  }
}

describe('the page in headless Chromium', {skip: skip}, () => {
  before(async () => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'karvo-page-test-'));
    const scanner = path.join(build, 'scan', 'karvo-scan');
    run(scanner, ['--format=html', '-I', 'bank/members', '-o', path.join(work, 'bank.html'), 'bank'],
        path.join(repository, 'tests', 'scan'));
    run(scanner, ['--format=html', '-o', path.join(work, 'shop.html'), 'shop'], __dirname);
    for (const source of ['PAYMAIN.PL1', 'PAYSUB.PL1']) {
      fs.copyFileSync(path.join(repository, 'examples', source), path.join(work, source));
    }
    run(path.join(build, 'karvo'), ['PAY*.PL1', '/T'], work);
    run(path.join(build, 'view', 'karvo-view'), ['-o', 'report.html', 'PAY.XRF'], work);
    run(path.join(build, 'karvo'), ['PAY*.PL1'], work);
    run(path.join(build, 'view', 'karvo-view'), ['-o', 'untagged.html', 'PAY.XRF'], work);
    browser = await launch(found);
  });
  after(async () => {
    if (browser) await browser.close();
    if (work) fs.rmSync(work, {recursive: true, force: true});
  });

  describe("karvo-scan's page of the bank", () => {
    let page;
    before(async () => {
      page = await Page.open(path.join(work, 'bank.html'));
    });
    after(() => page.close());

    const files = ['file|DISPLAY_LINE|ACCTRPT|OPEN_ACCOUNT|LOG_ENTRY|total',
      'bank/LEDGER.PL1|2||1||3',
      'bank/accounts.pli|1|3|1|1|6',
      'bank/display.pli|1||||1',
      'bank/members/acctdcl.inc|||||0',
      'total|4|3|2|1|10'];

    it('opens with the internal calls folded away and says what it shows', async () => {
      assert.deepEqual(await page.drawn(),
          ['groups: in the scanned files 1, external 2, dynamic 1'].concat(files));
      assert.equal(await page.shown(), '4 of 9 names shown (5 internal folded away), 4 of 4 files');
      assert.equal(await page.text('#hover'), '');
    });

    it("lights a cell's row and column and says what it counts", async () => {
      assert.equal(await page.hover('bank/LEDGER.PL1', 'DISPLAY_LINE'),
          'bank/LEDGER.PL1 calls DISPLAY_LINE 2 times');
      // The band over the column covers it from the header to the totals.
      const lit = await page.tab.evaluate(() => {
        const box = (element) => {
          const rect = element.getBoundingClientRect();
          return [Math.round(rect.left), Math.round(rect.width)];
        };
        const name = document.querySelector('thead th.lit');
        const band = document.querySelector('.band');
        return {
          rows: Array.from(document.querySelectorAll('tbody tr.lit > th'), (th) => th.textContent),
          column: Array.from(document.querySelectorAll('thead th.lit'), (th) => th.textContent),
          band: box(band).concat(band.offsetHeight),
          under: box(name).concat(document.getElementById('matrix').offsetHeight),
        };
      });
      assert.deepEqual(lit.rows, ['bank/LEDGER.PL1']);
      assert.deepEqual(lit.column, ['DISPLAY_LINE']);
      assert.deepEqual(lit.band, lit.under);
      // An empty cell, inside a run of them drawn as one.
      assert.equal(await page.hover('bank/display.pli', 'OPEN_ACCOUNT'),
          'bank/display.pli does not call OPEN_ACCOUNT');
      await page.tab.mouse.move(1, 1);
      assert.equal(await page.text('#hover'), '');
    });

    it('lists the call sites of a cell clicked, with the text of their lines', async () => {
      const ledger = path.join(repository, 'tests', 'scan', 'bank', 'LEDGER.PL1');
      assert.deepEqual(await page.click('bank/LEDGER.PL1', 'DISPLAY_LINE'), {
        heading: 'bank/LEDGER.PL1 calls DISPLAY_LINE 2 times',
        sites: ['bank/LEDGER.PL1:11:15 ' + lineOf(ledger, 11), 'bank/LEDGER.PL1:18:9 ' + lineOf(ledger, 18)],
        notes: [],
        elements: ['p', 'strong', 'button', 'ol', 'li', 'code', 'code', 'li', 'code', 'code'],
      });
      // An empty cell opens nothing; the button closes the list.
      await page.click('bank/display.pli', 'OPEN_ACCOUNT');
      assert.equal((await page.sites()).heading, 'bank/LEDGER.PL1 calls DISPLAY_LINE 2 times');
      await page.tab.click('#close-sites');
      assert.equal(await page.sites(), null);
    });

    it('filters the names, keeping the rows that call one or are named so', async () => {
      assert.deepEqual(await page.filter('acc'), [
        'groups: external 2',
        'file|ACCTRPT|OPEN_ACCOUNT|total',
        'bank/LEDGER.PL1||1|1',
        'bank/accounts.pli|3|1|4',
        'bank/members/acctdcl.inc|||0',
        'total|3|2|5']);
      assert.equal(await page.shown(), '2 of 9 names shown (5 internal folded away), 3 of 4 files');
      assert.deepEqual(await page.filter('NO SUCH NAME'), ['groups: ', 'file|total', 'total|0']);
      assert.equal(await page.shown(), '0 of 9 names shown (5 internal folded away), 0 of 4 files');
      await page.filter('');
      assert.equal(await page.shown(), '4 of 9 names shown (5 internal folded away), 4 of 4 files');
    });

    it('orders the rows and the names within their groups', async () => {
      const orders = {
        name: ['file|DISPLAY_LINE|ACCTRPT|OPEN_ACCOUNT|LOG_ENTRY|total',
          'bank/accounts.pli|1|3|1|1|6',
          'bank/display.pli|1||||1',
          'bank/LEDGER.PL1|2||1||3',
          'bank/members/acctdcl.inc|||||0'],
        total: ['file|DISPLAY_LINE|ACCTRPT|OPEN_ACCOUNT|LOG_ENTRY|total',
          'bank/accounts.pli|1|3|1|1|6',
          'bank/LEDGER.PL1|2||1||3',
          'bank/display.pli|1||||1',
          'bank/members/acctdcl.inc|||||0'],
        // LEDGER.PL1 and display.pli call DISPLAY_LINE most, LEDGER.PL1 and
        // accounts.pli OPEN_ACCOUNT, accounts.pli alone the others.
        gather: ['file|DISPLAY_LINE|OPEN_ACCOUNT|ACCTRPT|LOG_ENTRY|total',
          'bank/LEDGER.PL1|2|1|||3',
          'bank/display.pli|1||||1',
          'bank/accounts.pli|1|1|3|1|6',
          'bank/members/acctdcl.inc|||||0'],
        model: files.slice(0, 5),
      };
      for (const [name, rows] of Object.entries(orders)) {
        assert.deepEqual((await page.order(name)).slice(1, 6), rows, name);
      }
      // The column totals follow their names.
      await page.tab.click('#internal');
      const byTotal = await page.order('total');
      assert.equal(byTotal[1], 'file|DISPLAY_LINE|ACCTRPT|OPEN_ACCOUNT|LOG_ENTRY|' +
          'INTEREST_FOR|CLOSE_ALL|POST_INTEREST|POST_TOTAL|WARN_OVERDRAFT|total');
      assert.equal(byTotal[6], 'total|4|3|2|1|2|1|1|1|1|16');
      await page.tab.click('#internal');
      await page.order('model');
    });

    it('unfolds the internal calls and counts them in the totals', async () => {
      await page.tab.click('#internal');
      assert.deepEqual(await page.drawn(), [
        'groups: in the scanned files 1, external 2, dynamic 1, internal 5',
        'file|DISPLAY_LINE|ACCTRPT|OPEN_ACCOUNT|LOG_ENTRY|CLOSE_ALL|INTEREST_FOR|POST_INTEREST|' +
            'POST_TOTAL|WARN_OVERDRAFT|total',
        'bank/LEDGER.PL1|2||1|||||1||4',
        'bank/accounts.pli|1|3|1|1|1|2|1||1|11',
        'bank/display.pli|1|||||||||1',
        'bank/members/acctdcl.inc||||||||||0',
        'total|4|3|2|1|1|2|1|1|1|16']);
      assert.equal(await page.shown(), '9 of 9 names shown, 4 of 4 files');
      await page.tab.click('#internal');
      assert.equal(await page.shown(), '4 of 9 names shown (5 internal folded away), 4 of 4 files');
    });

    it('shows procedures instead, under their files, each with its own call sites', async () => {
      await page.tab.click('#procedures');
      assert.deepEqual(await page.drawn(), [
        'groups: in the scanned files 1, external 2, dynamic 1',
        'procedure|DISPLAY_LINE|ACCTRPT|OPEN_ACCOUNT|LOG_ENTRY|total',
        '# bank/LEDGER.PL1',
        'LEDGER|1||1||2',
        'POST_TOTAL|1||||1',
        '# bank/accounts.pli',
        'ACCOUNTS||1|1|1|3',
        'WARN_OVERDRAFT|1||||1',
        'POST_INTEREST|||||0',
        'INTEREST_FOR|||||0',
        'CLOSE_ALL||2|||2',
        '# bank/display.pli',
        'DISPLAY_LINE|1||||1',
        '# bank/members/acctdcl.inc',
        'total|4|3|2|1|10']);
      assert.equal(await page.shown(), '4 of 9 names shown (5 internal folded away), 8 of 8 procedures');
      const accounts = path.join(repository, 'tests', 'scan', 'bank', 'accounts.pli');
      assert.deepEqual((await page.click('CLOSE_ALL', 'ACCTRPT')).sites,
          ['bank/accounts.pli:33:10 ' + lineOf(accounts, 33), 'bank/accounts.pli:34:9 ' + lineOf(accounts, 34)]);
      assert.equal(await page.hover('POST_TOTAL', 'DISPLAY_LINE'),
          'POST_TOTAL in bank/LEDGER.PL1 calls DISPLAY_LINE 1 time');
      // Nested procedures stand in from their parent's in the order as written.
      const indents = await page.tab.$$eval('tr.procedure > th', (heads) =>
        heads.map((th) => th.textContent + ' ' + (th.style.paddingLeft ? 'nested' : 'outer')));
      assert.deepEqual(indents, ['LEDGER outer', 'POST_TOTAL nested', 'ACCOUNTS outer',
        'WARN_OVERDRAFT nested', 'POST_INTEREST nested', 'INTEREST_FOR nested', 'CLOSE_ALL nested',
        'DISPLAY_LINE outer']);
      assert.deepEqual((await page.order('total')).slice(2, 8), ['# bank/accounts.pli',
        'ACCOUNTS||1|1|1|3', 'CLOSE_ALL||2|||2', 'WARN_OVERDRAFT|1||||1', 'POST_INTEREST|||||0',
        'INTEREST_FOR|||||0']);
      assert.deepEqual(await page.filter('close'), ['groups: ', 'procedure|total',
        '# bank/accounts.pli', 'CLOSE_ALL|0', 'total|0']);
      assert.equal(await page.shown(), '0 of 9 names shown (5 internal folded away), 1 of 8 procedures');
      await page.filter('');
      await page.order('model');
      await page.tab.click('#procedures');
      assert.deepEqual((await page.drawn()).slice(1), files);
    });

    it("leads from a name of the set to its procedure's row", async () => {
      await page.filter('disp');
      await page.tab.click('a[data-p]');
      assert.equal(await page.shown(), '1 of 9 names shown (5 internal folded away), 4 of 8 procedures');
      assert.deepEqual(await page.tab.$$eval('tr.target > th', (heads) => heads.map((th) => th.textContent)),
          ['DISPLAY_LINE']);
      await page.tab.click('#procedures');
    });
  });

  describe("karvo-scan's page of the shop", () => {
    let page;
    before(async () => {
      page = await Page.open(path.join(work, 'shop.html'));
    });
    after(() => page.close());

    it('marks the procedures on a cycle of calls and the names that lead to them', async () => {
      await page.tab.click('#procedures');
      const marked = await page.tab.$$eval('tr.procedure > th', (heads) =>
        heads.map((th) => [th.textContent, th.parentNode.classList.contains('cycle'), th.title]));
      assert.deepEqual(marked, [
        ['AUDIT', false, ''],
        ['BILLING', true, 'on a cycle of calls with ORDERS, CHECK, SHIP'],
        ['ORDERS', true, 'on a cycle of calls with BILLING, CHECK, SHIP'],
        ['CHECK', true, 'on a cycle of calls with BILLING, ORDERS, SHIP'],
        ['SHIP', true, 'on a cycle of calls with BILLING, ORDERS, CHECK'],
        ['PAYMENT', false, ''],
        ['STOCK', false, ''],
        ['(outside every procedure)', false, '']]);
      assert.deepEqual(await page.tab.$$eval('thead th.cycle', (heads) => heads.map((th) => th.textContent)),
          ['BILLING', 'ORDERS', 'SHIP']);
      assert.equal(await page.hover('(outside every procedure)', 'STOCK_LEVEL'),
          'shop/STOCK.pli, outside every procedure, calls STOCK_LEVEL 1 time');
      await page.tab.click('#procedures');
    });

    it("shows a line's text as text, whatever markup it holds", async () => {
      const shown = await page.click('shop/ORDERS.pli', 'NEXT_STEP');
      assert.deepEqual(shown.sites, ["shop/ORDERS.pli:3:8   CALL NEXT_STEP('<b>bold</b> & </script><!--');"]);
      assert.ok(!shown.elements.includes('b'));
      assert.equal(await page.tab.$$eval('script', (scripts) => scripts.length), 2);
    });

    it('gathers the files that call the same names, and those names', async () => {
      assert.deepEqual(await page.order('gather'), [
        'groups: in the scanned files 3, external 2, dynamic 1',
        'file|SHIP|ORDERS|BILLING|PRINT_LINE|STOCK_LEVEL|NEXT_STEP|total',
        'shop/BILLING.pli|1|||2|||3',
        'shop/PAYMENT.pli|||1|1|||2',
        'shop/AUDIT.pli|1||||2||3',
        'shop/STOCK.pli|1||||2||3',
        'shop/ORDERS.pli||1|2||1|1|5',
        'total|3|1|3|3|5|1|16']);
    });
  });

  describe("karvo-view's page of a report", () => {
    let page;
    before(async () => {
      page = await Page.open(path.join(work, 'report.html'));
    });
    after(() => page.close());

    it('shows only what a report holds', async () => {
      assert.deepEqual(await page.drawn(), ['groups: called names 2', 'file|PAYCALC|PRTLINE|total',
        'PAYMAIN.PL1|1|2|3', 'PAYSUB.PL1||10+|10+', 'total|1|12+|13+']);
      assert.equal(await page.shown(), '2 of 2 names shown, 2 of 2 files');
      assert.equal(await page.tab.$('#procedures'), null);
      assert.equal(await page.tab.$('#internal'), null);
    });

    it("hovers and clicks a cell: the report's first line of its calls", async () => {
      assert.equal(await page.hover('PAYSUB.PL1', 'PRTLINE'), 'PAYSUB.PL1 calls PRTLINE 10 or more times');
      assert.deepEqual(await page.click('PAYSUB.PL1', 'PRTLINE'), {
        heading: 'PAYSUB.PL1 calls PRTLINE 10 or more times',
        sites: ['PAYSUB.PL1:8'],
        notes: ['Only the first call is known.'],
        elements: ['p', 'strong', 'button', 'ol', 'li', 'code', 'p'],
      });
      assert.equal((await page.click('PAYMAIN.PL1', 'PAYCALC')).heading, 'PAYMAIN.PL1 calls PAYCALC 1 time');
    });

    it('filters and orders', async () => {
      assert.deepEqual(await page.filter('calc'), ['groups: called names 1', 'file|PAYCALC|total',
        'PAYMAIN.PL1|1|1', 'total|1|1']);
      assert.equal(await page.shown(), '1 of 2 names shown, 1 of 2 files');
      await page.filter('');
      const orders = {
        total: ['file|PRTLINE|PAYCALC|total', 'PAYSUB.PL1|10+||10+', 'PAYMAIN.PL1|2|1|3'],
        name: ['file|PAYCALC|PRTLINE|total', 'PAYMAIN.PL1|1|2|3', 'PAYSUB.PL1||10+|10+'],
        gather: ['file|PAYCALC|PRTLINE|total', 'PAYMAIN.PL1|1|2|3', 'PAYSUB.PL1||10+|10+'],
      };
      for (const [name, rows] of Object.entries(orders)) {
        assert.deepEqual((await page.order(name)).slice(1, 4), rows, name);
      }
    });

    it('says why a report without TAG rows gives no call sites', async () => {
      const untagged = await Page.open(path.join(work, 'untagged.html'));
      assert.deepEqual(await untagged.click('PAYMAIN', 'PRTLINE'), {
        heading: 'PAYMAIN calls PRTLINE 2 times',
        sites: [],
        notes: ['the report has no TAG rows, so no lines to jump to (run karvo with /T)'],
        elements: ['p', 'strong', 'button', 'p'],
      });
      await untagged.close();
    });
  });
});
