#!/usr/bin/env node
// node bench/page_graph.js DIRECTORY [FILES NAMES CALLS]
//
// Writes FILES PL/I sources (default 100) into DIRECTORY, an empty or new
// folder, that make CALLS call sites (default 100,000) of NAMES called names
// (default 1,000), for timing the page karvo-scan writes of them. Of the
// names half are procedures of the sources (five to a file, called from the
// files around their own, so that many lie on cycles of calls), a tenth
// internal procedures (one to a file), 35 in 100 external and 5 in 100 entry
// variables; every name is called at least once and each file makes as many
// calls as the next. The same arguments give the same bytes every time.
'use strict';

const fs = require('fs');
const path = require('path');

// A small generator of numbers (mulberry32), the same on every machine.
function numbers(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function digits(value, width) {
  return String(value).padStart(width, '0');
}

/// The graph's names by kind, and the sources' text, one string a file.
function pageGraph(files, names, calls) {
  const perFile = Math.max(1, Math.round(names / files / 2));
  const internal = files;
  const dynamic = Math.max(1, Math.round(names / 20));
  const external = Math.max(1, names - perFile * files - internal - dynamic);
  const setName = (f, k) => 'P' + digits(f, 3) + '_' + (k + 1);
  const internalName = (f) => 'H' + digits(f, 3);
  const externalName = (e) => 'X' + digits(e, 4);
  const dynamicName = (d) => 'D' + digits(d, 3);
  const random = numbers(17);
  const pick = (count) => Math.floor(random() * count);
  // Names near the file's own share of their kind, so that the matrix has a
  // diagonal to gather.
  const near = (f, count, spread) => {
    const centre = Math.floor((f * count) / files);
    return (((centre + pick(2 * spread + 1) - spread) % count) + count) % count;
  };

  // Each file's calls: [procedure of the file (0 to perFile - 1, or -1 for
  // its internal procedure), kind, name].
  const callsOf = [];
  for (let f = 0; f < files; ++f) callsOf.push([]);
  for (let f = 0; f < files; ++f) {
    for (let k = 0; k < perFile; ++k) callsOf[(f + 1) % files].push([pick(perFile), 'set', setName(f, k)]);
    callsOf[f].push([0, 'internal', internalName(f)]);
  }
  for (let e = 0; e < external; ++e) callsOf[Math.floor((e * files) / external)].push([pick(perFile), 'external', externalName(e)]);
  for (let d = 0; d < dynamic; ++d) callsOf[Math.floor((d * files) / dynamic)].push([pick(perFile), 'dynamic', dynamicName(d)]);
  for (let f = 0; f < files; ++f) {
    const quota = Math.floor(calls / files) + (f < calls % files ? 1 : 0);
    while (callsOf[f].length < quota) {
      const kind = random();
      if (kind < 0.5) {
        const target = (f + pick(7) - 3 + files) % files;
        callsOf[f].push([pick(perFile), 'set', setName(target, pick(perFile))]);
      } else if (kind < 0.6) {
        callsOf[f].push([0, 'internal', internalName(f)]);
      } else if (kind < 0.65) {
        // The internal procedure calls out too.
        callsOf[f].push([-1, 'set', setName((f + 1) % files, pick(perFile))]);
      } else if (kind < 0.95) {
        callsOf[f].push([pick(perFile), 'external', externalName(near(f, external, 12))]);
      } else {
        callsOf[f].push([pick(perFile), 'dynamic', dynamicName(near(f, dynamic, 2))]);
      }
    }
  }

  const sources = callsOf.map((fileCalls, f) => {
    const lines = [];
    for (let k = 0; k < perFile; ++k) {
      const mine = fileCalls.filter((call) => call[0] === k);
      const variables = [...new Set(mine.filter((call) => call[1] === 'dynamic').map((call) => call[2]))];
      lines.push(setName(f, k) + ': PROC(AMOUNT);');
      lines.push('  DCL AMOUNT FIXED DEC(11,2);');
      variables.forEach((name) => lines.push('  DCL ' + name + ' ENTRY VARIABLE;'));
      mine.forEach((call, i) => lines.push('  CALL ' + call[2] + '(AMOUNT, ' + (i + 1) + ');'));
      if (k === 0) {
        lines.push('  ' + internalName(f) + ': PROC(AMOUNT);');
        lines.push('    DCL AMOUNT FIXED DEC(11,2);');
        fileCalls.filter((call) => call[0] === -1).forEach((call, i) => {
          lines.push('    CALL ' + call[2] + '(AMOUNT, ' + (i + 1) + ');');
        });
        lines.push('  END ' + internalName(f) + ';');
      }
      lines.push('END ' + setName(f, k) + ';');
    }
    return lines.join('\n') + '\n';
  });
  return {sources: sources, names: perFile * files + internal + external + dynamic};
}

/// Whether the counts make a graph: FILES at most 1000 (three digits in a
/// name), NAMES enough for a procedure and an internal one a file and one of
/// the other kinds, CALLS enough to call each name.
function countsFit(files, names, calls) {
  return [files, names, calls].every((n) => Number.isInteger(n) && n >= 1) && files <= 1000 &&
      names >= 2 * files + 2 && calls >= names;
}
const countsRule = '  FILES at most 1000, NAMES at least twice FILES and 2 more, CALLS at least NAMES\n';

function main(argv) {
  const [directory, files = '100', names = '1000', calls = '100000'] = argv;
  const counts = [files, names, calls].map(Number);
  if (!directory || argv.length > 4 || !countsFit(counts[0], counts[1], counts[2])) {
    process.stderr.write('usage: node bench/page_graph.js DIRECTORY [FILES NAMES CALLS]\n' + countsRule);
    return 2;
  }
  const graph = pageGraph(counts[0], counts[1], counts[2]);
  fs.mkdirSync(directory, {recursive: true});
  graph.sources.forEach((text, f) => {
    fs.writeFileSync(path.join(directory, 'PAGE' + digits(f, 3) + '.pli'), text);
  });
  return 0;
}

module.exports = {pageGraph: pageGraph, countsFit: countsFit, countsRule: countsRule};
if (require.main === module) process.exitCode = main(process.argv.slice(2));
