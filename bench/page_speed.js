#!/usr/bin/env node
// node bench/page_speed.js BUILD_DIR [--runs N] [FILES NAMES CALLS]
//
// Times the page karvo-scan writes (BUILD_DIR/scan/karvo-scan --format=html)
// of a graph that bench/page_graph.js generates, by default 100,000 call
// sites of 1,000 names in 100 files, in headless Chromium (puppeteer-core, as
// tests/page/browser.js finds it). Prints the page's size and the median of N
// runs (default 5), each in a new tab: from navigation to the page's load
// event, to the first frame drawn after it, and from a click on a cell to
// its list of call sites drawn; then the same for what the tools do. A
// measure, not a test: nothing is asserted.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {countsFit, countsRule, pageGraph} = require('./page_graph.js');
const {find, launch} = require('../tests/page/browser.js');

function usage() {
  process.stderr.write('usage: node bench/page_speed.js BUILD_DIR [--runs N] [FILES NAMES CALLS]\n' + countsRule);
  process.exit(2);
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// In the page: runs what `act` does, then waits for the frame it causes to
// be drawn, and gives the milliseconds between.
function timed(page, act, argument) {
  return page.evaluate(async (source, argument) => {
    const act = new Function('argument', source);
    const start = performance.now();
    act(argument);
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return performance.now() - start;
  }, act, argument);
}

// What a step does in the page, as the body of a function of `argument`.
const steps = {
  'click on the fullest cell': `
      const cells = Array.from(document.querySelectorAll('#matrix tbody td[class^="n"]'));
      cells.reduce((a, b) => (Number(b.textContent) > Number(a.textContent) ? b : a)).click();`,
  'click on the emptiest cell': `
      const cells = Array.from(document.querySelectorAll('#matrix tbody td[class^="n"]'));
      cells.reduce((a, b) => (Number(b.textContent) < Number(a.textContent) ? b : a)).click();`,
  'the internal calls unfolded': `document.getElementById('internal').click();`,
  'a letter in the filter': `
      const filter = document.getElementById('filter');
      filter.value = 'P0';
      filter.dispatchEvent(new Event('input'));`,
  'the filter emptied': `
      const filter = document.getElementById('filter');
      filter.value = '';
      filter.dispatchEvent(new Event('input'));`,
  'ordered by name': `
      const order = document.getElementById('order');
      order.value = 'name';
      order.dispatchEvent(new Event('change'));`,
  'ordered by total': `
      const order = document.getElementById('order');
      order.value = 'total';
      order.dispatchEvent(new Event('change'));`,
  'calls gathered': `
      const order = document.getElementById('order');
      order.value = 'gather';
      order.dispatchEvent(new Event('change'));`,
  'procedures as rows': `document.getElementById('procedures').click();`,
  'click on a procedure row\'s cell': `document.querySelector('#matrix tbody tr.procedure td[class^="n"]').click();`,
  'back to files': `document.getElementById('procedures').click();`,
};

async function main(argv) {
  let runs = 5;
  const rest = [];
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--runs') {
      runs = Number(argv[++i]);
      if (!Number.isInteger(runs) || runs < 1) usage();
    } else {
      rest.push(argv[i]);
    }
  }
  if (rest.length !== 1 && rest.length !== 4) usage();
  const scanner = path.join(rest[0], 'scan', 'karvo-scan');
  const [files, names, calls] = rest.length === 4 ? rest.slice(1).map(Number) : [100, 1000, 100000];
  if (!countsFit(files, names, calls)) usage();

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'karvo-page-speed-'));
  try {
    const sources = path.join(work, 'graph');
    fs.mkdirSync(sources);
    pageGraph(files, names, calls).sources.forEach((text, f) => {
      fs.writeFileSync(path.join(sources, 'PAGE' + String(f).padStart(3, '0') + '.pli'), text);
    });
    const pagePath = path.join(work, 'page.html');
    childProcess.execFileSync(scanner, ['--format=html', '-o', pagePath, sources], {stdio: 'inherit'});
    console.log(`the page of ${calls} call sites of ${names} names in ${files} files: ` +
        `${(fs.statSync(pagePath).size / 1e6).toFixed(1)} MB`);

    const found = find();
    if (found.missing) {
      console.log(`bench/page_speed.js: ${found.missing}`);
      process.exitCode = 1;
      return;
    }
    const browser = await launch(found);
    const times = {'navigation to the load event': [], 'navigation to the first frame drawn': []};
    Object.keys(steps).forEach((name) => {
      times[name] = [];
    });
    for (let run = 0; run < runs; ++run) {
      const page = await browser.newPage();
      await page.setViewport({width: 1400, height: 900});
      await page.goto('file://' + pagePath, {waitUntil: 'load', timeout: 60000});
      const load = await page.evaluate(async () => {
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        return {
          load: performance.getEntriesByType('navigation')[0].loadEventEnd,
          drawn: performance.now(),
        };
      });
      times['navigation to the load event'].push(load.load);
      times['navigation to the first frame drawn'].push(load.drawn);
      for (const [name, act] of Object.entries(steps)) times[name].push(await timed(page, act));
      await page.close();
    }
    await browser.close();
    console.log(`median of ${runs} run${runs === 1 ? '' : 's'}, in ms:`);
    for (const [name, values] of Object.entries(times)) {
      console.log(`  ${name.padEnd(38)} ${median(values).toFixed(0).padStart(6)}` +
          `   (${values.map((v) => v.toFixed(0)).join(' ')})`);
    }
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main(process.argv.slice(2)).catch((error) => {
  console.error(error);
  process.exit(1);
});
