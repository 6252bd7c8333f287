// The page's script. The table, its totals and counts are in the page as the
// program wrote them; this adds what needs a script: procedures as rows, the
// internal calls folded away, a cell's call sites on a click, what a cell
// means on hovering it, a filter on names and orders. It reads the model
// from the page's data block (view/page_data.h gives its shape).
(function () {
  'use strict';
  const model = JSON.parse(document.getElementById('call-model').textContent);
  const table = document.getElementById('matrix');
  const fileBody = table.tBodies[0];
  const groupRow = table.tHead.rows[0];
  const nameRow = table.tHead.rows[1];
  const footRow = table.tFoot.rows[0];
  const sitesBox = document.getElementById('sites');
  const hover = document.getElementById('hover');
  const filter = document.getElementById('filter');
  const order = document.getElementById('order');
  const proceduresBox = document.getElementById('procedures');
  const internalBox = document.getElementById('internal');
  const shownText = document.getElementById('shown');
  const columnCount = model.columns.length;
  let procedureBody = null;
  let lit = [];

  document.getElementById('tools').hidden = false;

  // The cells between a row's label and its total: one per column shown in
  // the page's current order.
  function columnCells(row) {
    return Array.prototype.slice.call(row.cells, 1, row.cells.length - 1);
  }
  function pageColumns() {
    return columnCells(nameRow).map((cell) => Number(cell.dataset.c));
  }
  function escaped(text) {
    return String(text).replace(/[&<>"']/g, (c) => '&#' + c.charCodeAt(0) + ';');
  }
  function times(count, atLeast) {
    return count + (atLeast ? ' or more times' : count === 1 ? ' time' : ' times');
  }

  // The model's cells by file and column, and by procedure and column.
  const fileCells = new Map();
  model.cells.forEach((cell) => fileCells.set(cell[0] * columnCount + cell[1], cell));
  function cellOfFile(file, column) {
    const cell = fileCells.get(file * columnCount + column);
    return cell ? {count: cell[2], atLeast: cell[3], sites: cell[4]} : null;
  }
  let procedureCells = null;
  function procedureKey(procedure, file) {
    return procedure === null ? 'f' + file : 'p' + procedure;
  }
  function gatherProcedureCells() {
    procedureCells = new Map();
    model.cells.forEach((cell) => {
      cell[4].forEach((site) => {
        const key = procedureKey(site[3], site[0]) + ':' + cell[1];
        let gathered = procedureCells.get(key);
        if (!gathered) {
          gathered = {count: 0, atLeast: false, sites: []};
          procedureCells.set(key, gathered);
        }
        gathered.count += 1;
        gathered.sites.push(site);
      });
    });
  }
  function cellOfRow(row, column) {
    if (!row.dataset.key) return cellOfFile(Number(row.dataset.f), column);
    return procedureCells.get(row.dataset.key + ':' + column) || null;
  }

  // --- Procedures as rows, grouped under their file.

  function shade(count) {
    return 'n' + Math.min(count, 10);
  }
  function rowHtml(label, key, file, extraClass) {
    let html = '<tr class="procedure' + extraClass + '" data-key="' + key + '" data-f="' + file + '"';
    if (key[0] === 'p') html += ' id="' + key + '"';
    html += '><th scope="row">' + escaped(label) + '</th>';
    let total = 0;
    pageColumns().forEach((column) => {
      const cell = procedureCells.get(key + ':' + column);
      if (!cell) {
        html += '<td></td>';
        return;
      }
      total += cell.count;
      html += '<td class="' + shade(cell.count) + '">' + cell.count + '</td>';
    });
    return html + '<td class="total">' + total + '</td></tr>';
  }
  function buildProcedureBody() {
    gatherProcedureCells();
    const byFile = model.files.map(() => []);
    model.procedures.forEach((procedure, p) => byFile[procedure.file].push(p));
    let html = '';
    model.files.forEach((file, f) => {
      html += '<tr class="file"><th scope="rowgroup" colspan="' + (columnCount + 2) + '">' +
          escaped(file.label) + '</th></tr>';
      byFile[f].forEach((p) => {
        const procedure = model.procedures[p];
        html += rowHtml(procedure.name, 'p' + p, f, procedure.cycle === null ? '' : ' cycle');
      });
      if (model.cells.some((cell) => cell[4].some((site) => site[0] === f && site[3] === null))) {
        html += rowHtml('(outside every procedure)', 'f' + f, f, '');
      }
    });
    procedureBody = document.createElement('tbody');
    procedureBody.innerHTML = html;
    procedureBody.hidden = true;
    table.insertBefore(procedureBody, table.tFoot);
  }
  function showProcedures(shown) {
    if (shown && !procedureBody) buildProcedureBody();
    fileBody.hidden = shown;
    if (procedureBody) procedureBody.hidden = !shown;
    nameRow.cells[0].textContent = shown ? 'procedure' : 'file';
    applyColumns();
  }
  function currentBody() {
    return procedureBody && !procedureBody.hidden ? procedureBody : fileBody;
  }

  // --- Which columns are shown: the filter and the folded internal group.

  function columnShown(column) {
    const wanted = filter.value.toLowerCase();
    const known = model.columns[column];
    if (known.resolution === 'internal' && internalBox && !internalBox.checked) return false;
    return known.label.toLowerCase().indexOf(wanted) >= 0;
  }
  function applyColumns() {
    const shown = pageColumns().map(columnShown);
    const rows = [nameRow, footRow].concat(Array.prototype.slice.call(currentBody().rows));
    rows.forEach((row) => {
      if (row.classList.contains('file')) return;
      columnCells(row).forEach((cell, i) => {
        cell.hidden = !shown[i];
      });
    });
    let position = 0;
    columnCells(groupRow).forEach((group) => {
      const span = Number(group.dataset.span || group.colSpan);
      group.dataset.span = span;
      const visible = shown.slice(position, position + span).filter(Boolean).length;
      position += span;
      group.hidden = visible === 0;
      if (visible > 0) group.colSpan = visible;
    });
    const count = shown.filter(Boolean).length;
    shownText.textContent = count + ' of ' + columnCount + ' names shown';
  }

  // --- Orders: as written, by name, by total; columns keep their groups.

  function rowTotal(row) {
    return Number(row.cells[row.cells.length - 1].textContent.replace('+', '')) || 0;
  }
  function sortColumns(key) {
    const groups = model.columns.map((column) => column.resolution);
    const positions = columnCells(nameRow).map((cell, i) => i + 1);
    const columns = pageColumns();
    const groupOf = (position) => ['set', 'external', 'dynamic', 'internal', 'unknown']
        .indexOf(groups[columns[position - 1]]);
    positions.sort((a, b) => groupOf(a) - groupOf(b) || key(columns[a - 1]) - key(columns[b - 1]) ||
        columns[a - 1] - columns[b - 1]);
    [nameRow, footRow].concat(Array.prototype.slice.call(fileBody.rows),
        procedureBody ? Array.prototype.slice.call(procedureBody.rows) : []).forEach((row) => {
      if (row.classList.contains('file')) return;
      const cells = Array.prototype.slice.call(row.cells);
      const total = cells[cells.length - 1];
      positions.forEach((position) => row.insertBefore(cells[position], total));
    });
  }
  function columnTotals() {
    const totals = new Array(columnCount).fill(0);
    model.cells.forEach((cell) => {
      totals[cell[1]] += cell[2];
    });
    return totals;
  }
  function sortRows(key) {
    const rows = Array.prototype.slice.call(fileBody.rows);
    rows.sort((a, b) => key(a, b) || Number(a.dataset.f) - Number(b.dataset.f));
    rows.forEach((row) => fileBody.appendChild(row));
  }
  const byLabel = (a, b) => a.cells[0].textContent.localeCompare(b.cells[0].textContent);
  function applyOrder() {
    if (order.value === 'name') {
      const labels = model.columns.map((column) => column.label);
      const rank = labels.slice().sort();
      sortColumns((column) => rank.indexOf(labels[column]));
      sortRows(byLabel);
    } else if (order.value === 'total') {
      const totals = columnTotals();
      sortColumns((column) => -totals[column]);
      sortRows((a, b) => rowTotal(b) - rowTotal(a));
    } else {
      sortColumns((column) => column);
      sortRows(() => 0);
    }
    if (procedureBody) {
      procedureBody.remove();
      procedureBody = null;
      if (proceduresBox.checked) buildProcedureBody();
      if (proceduresBox.checked) procedureBody.hidden = false;
    }
    applyColumns();
  }

  // --- A cell: what it means on hovering, its call sites on a click.

  function describe(td) {
    const row = td.parentNode;
    if (row.parentNode.tagName !== 'TBODY' || row.classList.contains('file')) return null;
    if (td.cellIndex === 0 || td.cellIndex === row.cells.length - 1) return null;
    const column = Number(nameRow.cells[td.cellIndex].dataset.c);
    const cell = cellOfRow(row, column);
    if (!cell) return null;
    const caller = row.cells[0].textContent;
    return {
      row: row,
      header: nameRow.cells[td.cellIndex],
      cell: cell,
      text: caller + ' calls ' + model.columns[column].label + ' ' + times(cell.count, cell.atLeast),
    };
  }
  function light(cells) {
    lit.forEach((cell) => cell.classList.remove('lit'));
    lit = cells;
    lit.forEach((cell) => cell.classList.add('lit'));
  }
  table.addEventListener('mouseover', (event) => {
    const td = event.target.closest('td');
    const described = td && describe(td);
    if (!described) {
      light([]);
      hover.textContent = '';
      return;
    }
    light([described.row.cells[0], described.header]);
    hover.textContent = described.text;
  });
  function siteHtml(site) {
    const file = model.files[site[0]].path;
    const place = file + ':' + site[1] + (site[2] > 0 ? ':' + site[2] : '');
    const text = site[4] === null ? '' : ' <code>' + escaped(model.texts[site[4]]) + '</code>';
    return '<li><code>' + escaped(place) + '</code>' + text + '</li>';
  }
  function openSites(described) {
    const sites = described.cell.sites;
    let html = '<p><strong>' + escaped(described.text) + '</strong> <button type="button" ' +
        'id="close-sites">close</button></p>';
    if (sites.length === 0) {
      html += '<p>' + escaped(model.noCallSites || 'No call site is known.') + '</p>';
    } else {
      html += '<ol>' + sites.map(siteHtml).join('') + '</ol>';
      if (sites.length < described.cell.count) html += '<p>Only the first call is known.</p>';
    }
    sitesBox.innerHTML = html;
    sitesBox.hidden = false;
    document.getElementById('close-sites').addEventListener('click', () => {
      sitesBox.hidden = true;
    });
  }
  table.addEventListener('click', (event) => {
    const link = event.target.closest('a[data-p]');
    if (link && proceduresBox) {
      event.preventDefault();
      proceduresBox.checked = true;
      showProcedures(true);
      const row = document.getElementById('p' + link.dataset.p);
      if (row) row.scrollIntoView({block: 'center'});
      return;
    }
    const td = event.target.closest('td');
    const described = td && describe(td);
    if (described) openSites(described);
  });

  filter.addEventListener('input', applyColumns);
  order.addEventListener('change', applyOrder);
  if (proceduresBox) proceduresBox.addEventListener('change', () => showProcedures(proceduresBox.checked));
  if (internalBox) internalBox.addEventListener('change', applyColumns);
  applyColumns();
})();
