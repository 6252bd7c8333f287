// Headless Chromium driven by puppeteer-core, for the page's test and its
// timing. puppeteer-core is looked for where .ci/run installs it,
// $KARVO_CI_TOOLS/puppeteer-core (default ~/.cache/karvo-ci/puppeteer-core),
// then as node finds it; chromium on the PATH.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

function toolsFolder() {
  const tools = process.env.KARVO_CI_TOOLS || path.join(os.homedir(), '.cache', 'karvo-ci');
  return path.join(tools, 'puppeteer-core');
}

function findPuppeteer() {
  for (const where of [path.join(toolsFolder(), 'node_modules', 'puppeteer-core'), 'puppeteer-core']) {
    try {
      return require(where);
    } catch (error) {
      if (error.code !== 'MODULE_NOT_FOUND') throw error;
    }
  }
  return null;
}

function findOnPath(program) {
  for (const directory of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(directory, program);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (error) {
      // not in this directory
    }
  }
  return null;
}

/// What the browser needs: {puppeteer, chromium}, or {missing} saying what
/// is not installed.
function find() {
  const puppeteer = findPuppeteer();
  if (!puppeteer) {
    return {missing: 'puppeteer-core is not installed (.ci/run installs it into ' + toolsFolder() + ')'};
  }
  const chromium = findOnPath('chromium');
  if (!chromium) return {missing: 'chromium is not installed'};
  return {puppeteer: puppeteer, chromium: chromium};
}

/// Starts headless Chromium, in a profile of its own, with what find() found.
function launch(found) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Its sandbox does not run for root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return found.puppeteer.launch({executablePath: found.chromium, headless: true, args: args});
}

module.exports = {find: find, launch: launch};
