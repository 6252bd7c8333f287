// The page's script. The table, its totals and counts are in the page as the
// program wrote them; this adds what needs a script: procedures as rows, the
// internal calls folded away, a cell's call sites on a click, what a cell
// means on hovering it, a filter on names and orders. It reads the model from
// the page's data block (view/page_data.h gives its shape).
//
// Each cell that counts calls is made once, the program's for the files and
// this script's for the procedures, and is moved, never written again. Each
// run of empty cells between them is one cell spanning the run, remade with
// every change: most cells of a large matrix are empty, and a table of fewer
// cells is laid out faster (100 files by 1,000 names: 0.1 s instead of 0.6 s).
// Texts from the sources reach the page through textContent alone. One
// listener of each kind serves the whole table.
(function () {
  'use strict';

  const matrix = document.querySelector('.matrix');
  // The style keeps the table out of sight until it is set up; should the
  // script fail, the table is shown as the program wrote it.
  window.addEventListener('error', () => matrix.classList.add('ready'));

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

  const columns = model.columns;
  const columnCount = columns.length;
  const groups = ['set', 'external', 'dynamic', 'internal', 'unknown'];
  const groupOf = columns.map((column) => groups.indexOf(column.resolution));
  const labelKey = (label) => label.toLowerCase();
  const shades = 10;

  function times(count, atLeast) {
    return count + (atLeast ? ' or more times' : count === 1 ? ' time' : ' times');
  }
  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }
  function byText(a, b) {
    return a < b ? -1 : a > b ? 1 : 0;
  }
  function slice(collection, from, to) {
    return Array.prototype.slice.call(collection, from, to);
  }

  // --- The rows: files, as the program wrote them, and procedures.

  // A row of either kind: its label, its cells of the model by column, its
  // element with its label cell, its table cells by column and its total.
  function cellOfModel(cell) {
    return {count: cell[2], atLeast: cell[3], sites: cell[4]};
  }
  const fileRows = model.files.map((file, f) => ({
    kind: 'file', key: 'f' + f, file: f, label: file.label, cells: new Map(),
    element: null, head: null, tds: new Map(), total: null,
  }));
  model.cells.forEach((cell) => fileRows[cell[0]].cells.set(cell[1], cellOfModel(cell)));

  // The table cell of each column: the header's and the footer's of every
  // column, a row's of the columns it calls.
  const columnOfCell = new WeakMap();
  const pageOrder = slice(nameRow.cells, 1, nameRow.cells.length - 1)
      .map((cell) => Number(cell.dataset.c));
  function cellsByColumn(row) {
    const cells = row.cells;
    const byColumn = new Array(columnCount);
    pageOrder.forEach((column, i) => {
      byColumn[column] = cells[i + 1];
    });
    return {label: cells[0], byColumn: byColumn, total: cells[cells.length - 1]};
  }
  const header = cellsByColumn(nameRow);
  const footer = cellsByColumn(footRow);
  slice(fileBody.rows).forEach((tr) => {
    const row = fileRows[Number(tr.dataset.f)];
    const cells = cellsByColumn(tr);
    row.element = tr;
    row.head = cells.label;
    row.total = cells.total;
    row.cells.forEach((cell, column) => {
      row.tds.set(column, cells.byColumn[column]);
      columnOfCell.set(cells.byColumn[column], column);
    });
  });

  // Procedure rows, each with the cells of its call sites, and one row for a
  // file's calls outside every procedure; made on the first switch to them.
  let procedureRows = null;
  const rowOfKey = new Map(fileRows.map((row) => [row.key, row]));
  function depthOf(procedure) {
    let depth = 0;
    for (let p = model.procedures[procedure].parent; p !== null; p = model.procedures[p].parent) {
      ++depth;
    }
    return depth;
  }
  function cycleTitle(procedure, members) {
    const names = members.filter((p) => p !== procedure).map((p) => model.procedures[p].name);
    return 'on a cycle of calls with ' + names.slice(0, 10).join(', ') +
        (names.length > 10 ? ' and ' + (names.length - 10) + ' more' : '');
  }
  function procedureRow(kind, key, file, label, cycle) {
    const tr = element('tr', 'procedure' + (cycle ? ' cycle' : ''));
    tr.dataset.key = key;
    if (kind === 'procedure') tr.id = key;
    const head = element('th', null, label);
    head.scope = 'row';
    if (cycle) head.title = cycle;
    const row = {
      kind: kind, key: key, file: file, label: label, cells: new Map(),
      element: tr, head: head, tds: new Map(), total: element('td', 'total'), depth: 0,
    };
    rowOfKey.set(key, row);
    return row;
  }
  function gatherProcedureRows() {
    const cycles = new Map();
    model.procedures.forEach((procedure, p) => {
      if (procedure.cycle === null) return;
      if (!cycles.has(procedure.cycle)) cycles.set(procedure.cycle, []);
      cycles.get(procedure.cycle).push(p);
    });
    procedureRows = model.procedures.map((procedure, p) => {
      const cycle = procedure.cycle === null ? null : cycleTitle(p, cycles.get(procedure.cycle));
      const row = procedureRow('procedure', 'p' + p, procedure.file, procedure.name, cycle);
      row.depth = depthOf(p);
      return row;
    });
    const outside = new Map();
    model.cells.forEach((cell) => {
      cell[4].forEach((site) => {
        let row = site[3] === null ? outside.get(site[0]) : procedureRows[site[3]];
        if (!row) {
          row = procedureRow('outside', 'o' + site[0], site[0], '(outside every procedure)', null);
          outside.set(site[0], row);
        }
        let gathered = row.cells.get(cell[1]);
        if (!gathered) {
          gathered = {count: 0, atLeast: false, sites: []};
          row.cells.set(cell[1], gathered);
        }
        gathered.count += 1;
        gathered.sites.push(site);
      });
    });
    outside.forEach((row) => procedureRows.push(row));
    procedureRows.forEach((row) => {
      row.cells.forEach((cell, column) => {
        const td = element('td', 'n' + Math.min(cell.count, shades), String(cell.count));
        row.tds.set(column, td);
        columnOfCell.set(td, column);
      });
    });
  }

  // --- Orders. Columns keep their groups in every order.

  const columnTotals = new Array(columnCount).fill(0);
  model.cells.forEach((cell) => {
    columnTotals[cell[1]] += cell[2];
  });
  function columnsSorted(compare) {
    const sorted = columns.map((column, c) => c);
    sorted.sort((a, b) => groupOf[a] - groupOf[b] || compare(a, b) || a - b);
    return sorted;
  }
  // The position of each column within its group, from 0 to 1.
  function groupPositions(columnOrder) {
    const position = new Float64Array(columnCount);
    for (let start = 0; start < columnOrder.length;) {
      let end = start;
      while (end < columnOrder.length && groupOf[columnOrder[end]] === groupOf[columnOrder[start]]) {
        ++end;
      }
      const last = end - start - 1;
      for (let i = start; i < end; ++i) position[columnOrder[i]] = last > 0 ? (i - start) / last : 0.5;
      start = end;
    }
    return position;
  }
  // The mean of the positions of a row's columns, weighted by their counts;
  // the fallback for a row that calls nothing.
  function rowMean(row, position, fallback) {
    let sum = 0;
    let weight = 0;
    row.cells.forEach((cell, column) => {
      sum += cell.count * position[column];
      weight += cell.count;
    });
    return weight > 0 ? sum / weight : fallback;
  }
  function ranks(inOrder, size) {
    const rank = new Float64Array(size);
    inOrder.forEach((item, i) => {
      rank[item] = i;
    });
    return rank;
  }

  // The barycentre method: the names are put at the mean position of the
  // files that call them and the files at the mean position of the names they
  // call, weighted by the count, by turns, so that what calls each other
  // gathers and the cells fall near the diagonal of each group. It starts from
  // the order as written and keeps, of eight sweeps, the order whose cells lie
  // nearest the diagonal; a sweep is a pass over the cells and two sorts.
  let gathered = null;
  function gatheredOrder() {
    if (gathered) return gathered;
    const fileCount = fileRows.length;
    let rowOrder = fileRows.map((row, f) => f);
    let columnOrder = columnsSorted(() => 0);
    const rowPosition = new Float64Array(fileCount);
    const place = () => rowOrder.forEach((f, i) => {
      rowPosition[f] = fileCount > 1 ? i / (fileCount - 1) : 0.5;
    });
    place();
    let best = {cost: Infinity, rows: rowOrder, columns: columnOrder};
    for (let sweep = 0; sweep < 8; ++sweep) {
      const sum = new Float64Array(columnCount);
      const weight = new Float64Array(columnCount);
      model.cells.forEach((cell) => {
        sum[cell[1]] += cell[2] * rowPosition[cell[0]];
        weight[cell[1]] += cell[2];
      });
      const before = groupPositions(columnOrder);
      const columnKey = columns.map((column, c) => (weight[c] > 0 ? sum[c] / weight[c] : before[c]));
      const columnRank = ranks(columnOrder, columnCount);
      columnOrder = columnsSorted((a, b) => columnKey[a] - columnKey[b] || columnRank[a] - columnRank[b]);
      const columnPosition = groupPositions(columnOrder);
      const rowKey = fileRows.map((row, f) => rowMean(row, columnPosition, rowPosition[f]));
      const rowRank = ranks(rowOrder, fileCount);
      rowOrder = rowOrder.slice().sort((a, b) => rowKey[a] - rowKey[b] || rowRank[a] - rowRank[b]);
      place();
      let cost = 0;
      model.cells.forEach((cell) => {
        cost += cell[2] * Math.abs(rowPosition[cell[0]] - columnPosition[cell[1]]);
      });
      if (cost < best.cost) best = {cost: cost, rows: rowOrder, columns: columnOrder};
    }
    gathered = best;
    gathered.position = groupPositions(best.columns);
    return gathered;
  }

  // The program wrote the columns as written.
  const columnOrders = {model: pageOrder};
  function columnOrderOf(name) {
    if (!columnOrders[name]) {
      if (name === 'name') {
        const keys = columns.map((column) => labelKey(column.label));
        columnOrders[name] = columnsSorted((a, b) => byText(keys[a], keys[b]));
      } else if (name === 'total') {
        columnOrders[name] = columnsSorted((a, b) => columnTotals[b] - columnTotals[a]);
      } else if (name === 'gather') {
        columnOrders[name] = gatheredOrder().columns;
      } else {
        columnOrders[name] = columnsSorted(() => 0);
      }
    }
    return columnOrders[name];
  }
  // Rows in the order named, by the totals of what is shown; ties keep the
  // order as written.
  function rowsSorted(rows, name) {
    const sorted = rows.slice();
    const rank = new Map(rows.map((row, i) => [row, i]));
    const tie = (a, b) => rank.get(a) - rank.get(b);
    if (name === 'name') {
      sorted.sort((a, b) => byText(labelKey(a.label), labelKey(b.label)) || tie(a, b));
    } else if (name === 'total') {
      sorted.sort((a, b) => b.shownTotal.sum - a.shownTotal.sum || tie(a, b));
    } else if (name === 'gather') {
      const position = gatheredOrder().position;
      const key = new Map(rows.map((row) => [row, rowMean(row, position, Infinity)]));
      sorted.sort((a, b) => key.get(a) - key.get(b) || tie(a, b));
    }
    return sorted;
  }
  function fileOrderOf(name) {
    if (name === 'gather') return gatheredOrder().rows.map((f) => fileRows[f]);
    return rowsSorted(fileRows, name);
  }

  // --- What is shown: the filter, the folded group, the procedures.

  function columnsShown(wanted) {
    const folded = internalBox && !internalBox.checked;
    return columns.map((column) => !(folded && column.resolution === 'internal') &&
        labelKey(column.label).indexOf(wanted) >= 0);
  }
  function totalOf(row, shown) {
    const total = {sum: 0, atLeast: false};
    row.cells.forEach((cell, column) => {
      if (!shown[column]) return;
      total.sum += cell.count;
      total.atLeast = total.atLeast || cell.atLeast;
    });
    return total;
  }
  function totalText(total) {
    return total.sum + (total.atLeast ? '+' : '');
  }
  // With a filter, a row is shown when its own name holds it or it calls a
  // name shown.
  function rowShown(row, wanted) {
    return wanted === '' || row.shownTotal.sum > 0 || labelKey(row.label).indexOf(wanted) >= 0;
  }

  let columnOrder = pageOrder;
  let shownOrder = pageOrder;
  let columnsOnPage = new Array(columnCount).fill(true);
  // The header's and the footer's cells in the order, those of the columns
  // whose state changes shown or hidden; the group headers span what is shown.
  function showColumns(wanted, shown) {
    if (wanted !== columnOrder) {
      [header, footer].forEach((row) => {
        const cells = wanted.map((column) => row.byColumn[column]);
        cells.push(row.total);
        row.label.parentNode.append.apply(row.label.parentNode, cells);
      });
      columnOrder = wanted;
    }
    columns.forEach((column, c) => {
      if (shown[c] === columnsOnPage[c]) return;
      header.byColumn[c].hidden = !shown[c];
      footer.byColumn[c].hidden = !shown[c];
    });
    columnsOnPage = shown;
    shownOrder = columnOrder.filter((c) => shown[c]);
    let position = 0;
    slice(groupRow.cells, 1, groupRow.cells.length - 1).forEach((group) => {
      const span = Number(group.dataset.span || group.colSpan);
      group.dataset.span = span;
      const visible = columnOrder.slice(position, position + span).filter((c) => shown[c]).length;
      position += span;
      group.hidden = visible === 0;
      if (visible > 0) group.colSpan = visible;
    });
  }
  // A row's cells of the columns shown, in their order, with one cell for
  // each run of empty ones.
  function fillRow(row) {
    const parts = [row.head];
    let empty = 0;
    const closeEmpty = () => {
      if (empty === 0) return;
      const spacer = element('td');
      if (empty > 1) spacer.colSpan = empty;
      parts.push(spacer);
      empty = 0;
    };
    shownOrder.forEach((column) => {
      const td = row.tds.get(column);
      if (!td) {
        ++empty;
        return;
      }
      closeEmpty();
      parts.push(td);
    });
    closeEmpty();
    row.total.textContent = totalText(row.shownTotal);
    parts.push(row.total);
    row.element.replaceChildren.apply(row.element, parts);
  }

  let procedureBody = null;
  const fileGroupRows = new Map();
  function fileGroupRow(file) {
    if (!fileGroupRows.has(file)) {
      const tr = element('tr', 'file');
      const th = element('th', null, model.files[file].label);
      th.scope = 'rowgroup';
      tr.appendChild(th);
      fileGroupRows.set(file, tr);
    }
    return fileGroupRows.get(file);
  }
  // The procedure rows shown, under their files; gives how many procedures.
  function showProcedureRows(name, files, shown, wanted) {
    const byFile = fileRows.map(() => []);
    procedureRows.forEach((row) => {
      row.shownTotal = totalOf(row, shown);
      byFile[row.file].push(row);
    });
    const body = procedureBody || document.createElement('tbody');
    const parts = [];
    let count = 0;
    files.forEach((file) => {
      const fileNamed = wanted !== '' && labelKey(file.label).indexOf(wanted) >= 0;
      const rows = byFile[file.file].filter((row) => fileNamed || rowShown(row, wanted));
      if (rows.length === 0 && wanted !== '' && !fileNamed) return;
      const group = fileGroupRow(file.file);
      group.cells[0].colSpan = shownOrder.length + 2;
      parts.push(group);
      rowsSorted(rows, name).forEach((row) => {
        fillRow(row);
        row.head.style.paddingLeft = name === 'model' && row.depth > 0 ?
            1.5 + 1.25 * row.depth + 'em' : '';
        row.element.classList.remove('target');
        parts.push(row.element);
        if (row.kind === 'procedure') ++count;
      });
    });
    body.replaceChildren.apply(body, parts);
    if (!procedureBody) table.insertBefore(body, table.tFoot);
    procedureBody = body;
    return count;
  }

  // Draws the table anew from the tools' state.
  function update() {
    const name = order.value;
    const wanted = filter.value.trim().toLowerCase();
    const shown = columnsShown(wanted);
    showColumns(columnOrderOf(name), shown);
    fileRows.forEach((row) => {
      row.shownTotal = totalOf(row, shown);
    });
    const files = fileOrderOf(name);
    const procedures = proceduresBox !== null && proceduresBox.checked;
    let filesShown = 0;
    files.forEach((row) => {
      const visible = rowShown(row, wanted);
      row.element.hidden = !visible;
      if (visible) ++filesShown;
      if (visible && !procedures) fillRow(row);
    });
    if (files.some((row, i) => fileBody.rows[i] !== row.element)) {
      fileBody.append.apply(fileBody, files.map((row) => row.element));
    }
    const all = {sum: 0, atLeast: false};
    fileRows.forEach((row) => {
      all.sum += row.shownTotal.sum;
      all.atLeast = all.atLeast || row.shownTotal.atLeast;
    });
    footer.total.textContent = totalText(all);

    let rowText = filesShown + ' of ' + fileRows.length + ' files';
    if (procedures) {
      if (!procedureRows) gatherProcedureRows();
      const shownProcedures = showProcedureRows(name, files, shown, wanted);
      rowText = shownProcedures + ' of ' + model.procedures.length + ' procedures';
    } else if (procedureBody) {
      procedureBody.remove();
      procedureBody = null;
    }
    fileBody.hidden = procedures;
    header.label.textContent = procedures ? 'procedure' : 'file';

    const namesShown = shownOrder.length;
    const folded = internalBox && !internalBox.checked ?
        columns.filter((column) => column.resolution === 'internal').length : 0;
    shownText.textContent = namesShown + ' of ' + columnCount + ' names shown' +
        (folded > 0 ? ' (' + folded + ' internal folded away)' : '') + ', ' + rowText;
    hovered = null;
    light(null);
  }

  // --- A cell: what it means on hovering, its call sites on a click.

  // The column under a point of the table: that of a cell of calls, or for a
  // cell spanning a run of empty ones, that of the header cell above it.
  function columnAt(td, x) {
    if (columnOfCell.has(td)) return columnOfCell.get(td);
    let low = 0;
    let high = shownOrder.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (header.byColumn[shownOrder[middle]].getBoundingClientRect().left <= x) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return shownOrder.length > 0 ? shownOrder[low] : null;
  }
  // The row, column and cell under a point of a table cell between a row's
  // label and its total; the cell is null where the row does not call the name.
  function placeOf(td, x) {
    const tr = td.parentNode;
    if (!tr.parentNode || tr.parentNode.tagName !== 'TBODY') return null;
    const row = rowOfKey.get(tr.dataset.key || 'f' + tr.dataset.f);
    if (!row || td === row.total) return null;
    const column = columnAt(td, x);
    if (column === null) return null;
    const cell = row.cells.get(column) || null;
    const file = model.files[row.file].label;
    const caller = row.kind === 'file' ? file :
        row.kind === 'outside' ? file + ', outside every procedure,' : row.label + ' in ' + file;
    const label = columns[column].label;
    return {
      td: td, tr: tr, row: row, column: column, cell: cell,
      text: cell ? caller + ' calls ' + label + ' ' + times(cell.count, cell.atLeast) :
          caller + ' does not call ' + label,
    };
  }

  // The hovered cell's row is lit by its class, its column by a band laid
  // over the table, which spans the runs of empty cells as well.
  const band = element('div', 'band');
  band.hidden = true;
  matrix.insertBefore(band, table);
  let lit = [];
  let hovered = null;
  function light(place) {
    lit.forEach((cell) => cell.classList.remove('lit'));
    lit = [];
    band.hidden = true;
    if (!place) {
      hover.textContent = '';
      return;
    }
    lit = [place.tr, header.byColumn[place.column], footer.byColumn[place.column]];
    lit.forEach((cell) => cell.classList.add('lit'));
    const column = header.byColumn[place.column];
    band.style.left = table.offsetLeft + column.offsetLeft + 'px';
    band.style.width = column.offsetWidth + 'px';
    band.style.top = table.offsetTop + 'px';
    band.style.height = table.offsetHeight + 'px';
    band.hidden = false;
    hover.textContent = place.text;
  }
  table.addEventListener('mousemove', (event) => {
    const td = event.target.closest('td');
    const place = td && placeOf(td, event.clientX);
    const key = place ? place.row.key + ':' + place.column : null;
    if (key === hovered) return;
    hovered = key;
    light(place);
  });
  table.addEventListener('mouseleave', () => {
    hovered = null;
    light(null);
  });

  function placeText(site) {
    const file = model.files[site[0]];
    return (file.path || file.label) + ':' + site[1] + (site[2] > 0 ? ':' + site[2] : '');
  }
  let chosen = null;
  function choose(td) {
    if (chosen) chosen.classList.remove('chosen');
    chosen = td;
    if (chosen) chosen.classList.add('chosen');
  }
  function closeSites() {
    sitesBox.hidden = true;
    choose(null);
  }
  function openSites(place) {
    const sites = place.cell.sites;
    const heading = element('p');
    heading.appendChild(element('strong', null, place.text));
    heading.appendChild(document.createTextNode(' '));
    const close = element('button', null, 'close');
    close.type = 'button';
    close.id = 'close-sites';
    heading.appendChild(close);
    const parts = [heading];
    if (sites.length === 0) {
      parts.push(element('p', null, model.noCallSites || 'No call site is known.'));
    } else {
      const list = element('ol');
      sites.forEach((site) => {
        const item = element('li');
        item.appendChild(element('code', null, placeText(site)));
        if (site[4] !== null) {
          item.appendChild(document.createTextNode(' '));
          item.appendChild(element('code', null, model.texts[site[4]]));
        }
        list.appendChild(item);
      });
      parts.push(list);
      if (sites.length < place.cell.count) parts.push(element('p', null, 'Only the first call is known.'));
    }
    sitesBox.replaceChildren.apply(sitesBox, parts);
    sitesBox.hidden = false;
    choose(place.td);
  }
  sitesBox.addEventListener('click', (event) => {
    if (event.target.id === 'close-sites') closeSites();
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !sitesBox.hidden) closeSites();
  });

  // A name of the set leads to its procedure's row, which the filter keeps
  // while it shows the name.
  function goToProcedure(procedure) {
    proceduresBox.checked = true;
    update();
    const row = document.getElementById('p' + procedure);
    if (!row) return;
    row.classList.add('target');
    row.scrollIntoView({block: 'center'});
  }
  table.addEventListener('click', (event) => {
    const link = event.target.closest('a[data-p]');
    if (link && proceduresBox) {
      event.preventDefault();
      goToProcedure(Number(link.dataset.p));
      return;
    }
    const td = event.target.closest('td');
    const place = td && placeOf(td, event.clientX);
    if (place && place.cell) openSites(place);
  });

  // The names of the set whose procedure lies on a cycle of calls.
  columns.forEach((column, c) => {
    if (column.target !== null && model.procedures[column.target].cycle !== null) {
      header.byColumn[c].classList.add('cycle');
    }
  });

  filter.addEventListener('input', update);
  order.addEventListener('change', update);
  if (proceduresBox) proceduresBox.addEventListener('change', update);
  if (internalBox) internalBox.addEventListener('change', update);
  document.getElementById('tools').hidden = false;
  update();
  matrix.classList.add('ready');
})();
