// The yard page: pairs the phone, starts or picks a tally, and sends each
// typed log to the program. Everything typed is kept in this browser's
// storage first and marked sent only when the program has answered with its
// volume, so a phone out of reach loses nothing; each tally and line carries
// an id made here, so sending it again never stores it twice.
'use strict';

(function () {
  const STORE_KEY = 'tesvane.yard';
  const REQUEST_TIMEOUT_MS = 8000;
  const RETRY_MS = 5000;
  // Stays well under the program's limit on a request body.
  const LINES_PER_REQUEST = 50;

  // ---- stored state --------------------------------------------------------

  // { token, device, current, seq, tallies: { id: tally } }
  // tally: { id, customer, species, date, handler, checks, order, joined,
  //          rejected, bundle, created, totals, lines: [line], deletes: [id] }
  // line: { id, length, diameter, pieces, bundle, volume, value,
  //         status: 'pending' | 'sent' | 'rejected', tried, seq, mine, error }
  let state = loadState();

  function loadState() {
    let stored = null;
    try {
      stored = JSON.parse(localStorage.getItem(STORE_KEY) || 'null');
    } catch (e) {
      stored = null;
    }
    const fresh = { token: '', device: '', current: '', seq: 0, tallies: {} };
    if (!stored || typeof stored !== 'object') return fresh;
    return Object.assign(fresh, stored);
  }

  // Returns false when the browser would not keep it (storage full or
  // refused): the caller then does not pretend the input was taken.
  function saveState() {
    try {
      localStorage.setItem(STORE_KEY, JSON.stringify(state));
      return true;
    } catch (e) {
      showError('手机存储已满或不可用，这一根没有记下。请先联网把待发送的数据发出去。');
      return false;
    }
  }

  function newId() {
    // getRandomValues works on plain http as well; randomUUID does not.
    const bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  function today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
  }

  function currentTally() {
    return state.tallies[state.current] || null;
  }

  // ---- elements ------------------------------------------------------------

  const $ = (id) => document.getElementById(id);
  const views = ['pairView', 'unpairedView', 'startView', 'entryView'];

  function show(view) {
    for (const v of views) $(v).hidden = v !== view;
  }

  let messageTimer = 0;
  function showError(text) { setMessage(text, 'error'); }
  function showInfo(text) { setMessage(text, 'info'); }
  function setMessage(text, kind) {
    const msg = $('msg');
    clearTimeout(messageTimer);
    msg.textContent = text;
    msg.className = kind;
    msg.hidden = !text;
    if (kind === 'info' && text) messageTimer = setTimeout(clearMessage, 3000);
  }
  function clearMessage() {
    $('msg').hidden = true;
    $('msg').textContent = '';
  }

  let online = true;
  function setOnline(reachable) {
    online = reachable;
    const net = $('netState');
    net.textContent = reachable ? '' : '离线';
    net.classList.toggle('offline', !reachable);
  }

  // ---- talking to the program ----------------------------------------------

  // Resolves to { status, body } or { status: 0 } when the program could not
  // be reached; never rejects.
  async function api(method, path, body) {
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), REQUEST_TIMEOUT_MS);
    const headers = { 'Accept': 'application/json' };
    if (state.token) headers['Authorization'] = 'Bearer ' + state.token;
    if (body !== undefined) headers['Content-Type'] = 'application/json';
    try {
      const response = await fetch(path, {
        method: method,
        headers: headers,
        body: body === undefined ? undefined : JSON.stringify(body),
        cache: 'no-store',
        signal: controller.signal,
      });
      let parsed = null;
      try {
        parsed = await response.json();
      } catch (e) {
        parsed = null;
      }
      setOnline(true);
      return { status: response.status, body: parsed || {} };
    } catch (e) {
      setOnline(false);
      return { status: 0, body: {} };
    } finally {
      clearTimeout(timer);
    }
  }

  function serverMessage(result, fallback) {
    const body = result.body || {};
    const text = body.error || body.message;
    return typeof text === 'string' && text ? text : fallback;
  }

  function tallyPath(tally) {
    return '/api/tallies/' + encodeURIComponent(tally.order);
  }

  // A refused token stops all sending until the phone is paired again; what
  // waits stays kept.
  function refused() {
    state.token = '';
    saveState();
    showError('本机没有配对或已被撤销，待发送的数据仍保存在手机上。请在电脑上打开 手机检尺… 重新扫码配对。');
    show('unpairedView');
  }

  function otherFailure(result, what) {
    if (result.status === 0) return;  // offline: the waiting count says so
    showError(serverMessage(result, what + '失败（' + result.status + '），稍后会重试。'));
  }

  // ---- pairing ---------------------------------------------------------------

  let pairCode = '';

  function readPairCode() {
    const match = /(?:^#|&)pair=([^&]+)/.exec(location.hash);
    if (!match) return;
    pairCode = decodeURIComponent(match[1]);
    // The code leaves the address bar at once, so it is neither bookmarked
    // nor shown; it lives on only in this page's memory.
    history.replaceState(null, '', location.pathname + location.search);
  }

  async function pair() {
    const device = $('deviceName').value.trim();
    if (!device) {
      showError('请填写手机名称。');
      $('deviceName').focus();
      return;
    }
    $('pairButton').disabled = true;
    const result = await api('POST', '/api/pair', { code: pairCode, device: device });
    $('pairButton').disabled = false;
    if (result.status === 200 && typeof result.body.token === 'string' && result.body.token) {
      state.token = result.body.token;
      state.device = device;
      pairCode = '';
      if (!saveState()) return;
      showInfo('配对成功。');
      // Paired again after a revocation: back to the tally that waits.
      if (currentTally()) openEntry();
      else openStart();
      flush();
      return;
    }
    if (result.status === 403) {
      pairCode = '';
      showError('配对码无效、已用过或已过期。请在电脑上重新生成二维码再扫。');
      show('unpairedView');
    } else if (result.status === 0) {
      showError('连不上电脑上的程序，请确认手机和电脑在同一网络，再点“配对”。');
    } else if (result.status === 429) {
      showError('尝试太频繁，请稍等一秒再点“配对”。');
    } else {
      showError(serverMessage(result, '配对失败（' + result.status + '）。'));
    }
  }

  // ---- starting and picking a tally ---------------------------------------

  let editingTally = '';  // a tally the program refused, opened for correction

  function openStart(tally) {
    editingTally = tally ? tally.id : '';
    $('startTitle').textContent = tally ? '修改码单信息' : '新建检尺码单';
    $('startButton').textContent = tally ? '保存并继续' : '开始检尺';
    $('customer').value = tally ? tally.customer : '';
    $('species').value = tally ? tally.species : '';
    $('date').value = tally ? tally.date : today();
    $('handler').value = tally ? tally.handler : state.device;
    $('checks').value = tally ? (tally.checks || '') : '';
    renderTallyList();
    show('startView');
    loadNames();
  }

  function renderTallyList() {
    const list = $('tallyList');
    list.textContent = '';
    const tallies = Object.values(state.tallies).sort((a, b) => b.created - a.created);
    for (const tally of tallies) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.tally = tally.id;
      button.textContent = (tally.order || '待发送的新码单') + '  ' + tally.customer + ' ' + tally.species;
      const detail = document.createElement('small');
      const waiting = waitingLines(tally);
      detail.textContent = tally.date + ' · ' + liveLines(tally).length + ' 条' +
        (waiting ? ' · 待发送 ' + waiting + ' 条' : '');
      button.appendChild(detail);
      button.addEventListener('click', () => openTally(tally.id));
      item.appendChild(button);
      list.appendChild(item);
    }
    $('tallyPick').hidden = tallies.length === 0;
  }

  // The stored customer and species names, where the program offers them.
  let namesLoaded = false;
  async function loadNames() {
    if (namesLoaded || !state.token) return;
    const result = await api('GET', '/api/names');
    if (result.status !== 200) return;
    namesLoaded = true;
    fillOptions('customerNames', result.body.customers);
    fillOptions('speciesNames', result.body.species);
  }

  function fillOptions(listId, names) {
    if (!Array.isArray(names)) return;
    const list = $(listId);
    list.textContent = '';
    for (const name of names) {
      if (typeof name !== 'string') continue;
      const option = document.createElement('option');
      option.value = name;
      list.appendChild(option);
    }
  }

  function startTally(event) {
    event.preventDefault();
    const fields = {
      customer: $('customer').value.trim(),
      species: $('species').value.trim(),
      date: $('date').value,
      handler: $('handler').value.trim(),
      checks: $('checks').value.trim(),
    };
    if (!fields.customer || !fields.species || !fields.date) {
      showError('请填写客户名称、材种和检尺日期。');
      return;
    }
    let tally = state.tallies[editingTally];
    if (tally && !tally.order) {
      // Nothing of a refused tally was written: it goes again, corrected,
      // under its own id.
      Object.assign(tally, fields, { rejected: '' });
    } else {
      tally = Object.assign({
        id: newId(), order: '', joined: false, rejected: '', bundle: '',
        created: Date.now(), totals: null, lines: [], deletes: [],
      }, fields);
      state.tallies[tally.id] = tally;
    }
    state.current = tally.id;
    if (!saveState()) return;
    clearMessage();
    openEntry();
    flush();
  }

  async function joinTally(event) {
    event.preventDefault();
    const order = $('joinOrder').value.trim();
    if (!order) {
      showError('请填写要加入的检尺码单号。');
      return;
    }
    const known = Object.values(state.tallies).find((t) => t.order === order);
    if (known) {
      openTally(known.id);
      return;
    }
    const result = await api('GET', '/api/tallies/' + encodeURIComponent(order));
    if (result.status === 401) return refused();
    if (result.status === 404) return showError('找不到检尺码单 ' + order + '。');
    if (result.status !== 200) {
      return showError(result.status === 0 ? '连不上电脑上的程序，联网后再加入。'
                                           : serverMessage(result, '读取码单失败（' + result.status + '）。'));
    }
    const body = result.body;
    const tally = {
      id: newId(), order: order, joined: true, rejected: '', bundle: '',
      customer: body.customer || '', species: body.species || '', date: body.date || '',
      handler: body.handler || '', checks: '', created: Date.now(), totals: null,
      lines: [], deletes: [],
    };
    state.tallies[tally.id] = tally;
    state.current = tally.id;
    mergeServerLines(tally, body);
    if (!saveState()) return;
    $('joinOrder').value = '';
    clearMessage();
    openEntry();
  }

  function openTally(id) {
    state.current = id;
    saveState();
    clearMessage();
    openEntry();
    refreshTally();
    flush();
  }

  // ---- the lines --------------------------------------------------------------

  function liveLines(tally) {
    return tally.lines.filter((l) => l.status !== 'rejected');
  }

  function waitingLines(tally) {
    return tally.lines.filter((l) => l.status === 'pending').length;
  }

  function lineLabel(line) {
    return '长 ' + line.length + ' 径 ' + line.diameter + ' 根 ' + line.pieces;
  }

  // The program's lines of the order (all phones' and the desk's) become the
  // sent lines; lines still waiting here or refused stay after them.
  function mergeServerLines(tally, body) {
    if (body.totals) tally.totals = body.totals;
    if (!Array.isArray(body.lines)) return;
    const local = new Map(tally.lines.map((l) => [l.id, l]));
    const deleting = new Set(tally.deletes);
    const merged = [];
    const seen = new Set();
    body.lines.forEach((s, index) => {
      // Lines typed at the desk have no phone id and are not deleted here.
      const desk = s.id === null || s.id === undefined;
      const id = desk ? 'desk-' + index : String(s.id);
      if (deleting.has(id)) return;
      const mine = local.get(id);
      seen.add(id);
      merged.push({
        id: id,
        length: String(s.length ?? (mine ? mine.length : '')),
        diameter: String(s.diameter ?? (mine ? mine.diameter : '')),
        pieces: String(s.pieces ?? (mine ? mine.pieces : '')),
        bundle: s.bundle ?? (mine ? mine.bundle : ''),
        volume: s.volume ?? '',
        value: s.value ?? '',
        status: 'sent',
        tried: true,
        seq: mine ? mine.seq : 0,
        mine: mine ? mine.mine : false,
        desk: desk,
        error: '',
      });
    });
    for (const l of tally.lines) {
      if (!seen.has(l.id) && l.status !== 'sent') merged.push(l);
    }
    tally.lines = merged;
  }

  function currentBundle(tally) {
    return tally.bundle || '';
  }

  function addLine() {
    const tally = currentTally();
    if (!tally) return;
    const length = entry.length;
    const diameter = entry.diameter;
    const pieces = entry.pieces || '1';
    if (!length) return focusField('length', '请先输入长度。');
    if (!diameter) return focusField('diameter', '请输入径级。');
    state.seq += 1;
    const line = {
      id: newId(), length: length, diameter: diameter, pieces: pieces,
      bundle: currentBundle(tally), volume: '', value: '', status: 'pending',
      tried: false, seq: state.seq, mine: true, error: '',
    };
    tally.lines.push(line);
    if (!saveState()) {
      tally.lines.pop();
      state.seq -= 1;
      return;
    }
    clearMessage();
    // The length stays for the next log; diameter and pieces start again.
    entry.diameter = '';
    entry.pieces = '1';
    setActive('diameter');
    renderEntry();
    flush();
  }

  function removeLine(tally, lineId) {
    const line = tally.lines.find((l) => l.id === lineId);
    if (!line) return;
    tally.lines = tally.lines.filter((l) => l.id !== lineId);
    // A line the program may have stored (sent, or tried without an
    // answer) is deleted there too; a refused or never-sent one only here.
    if (line.status === 'sent' || line.tried) tally.deletes.push(lineId);
    if (!saveState()) return;
    showInfo('已删除 ' + lineLabel(line) + '。');
    renderEntry();
    flush();
  }

  function undoLast() {
    const tally = currentTally();
    if (!tally) return;
    let last = null;
    for (const l of tally.lines) {
      if (l.mine && l.status !== 'rejected' && (!last || l.seq > last.seq)) last = l;
    }
    if (!last) return showError('没有可撤销的行。');
    removeLine(tally, last.id);
  }

  // ---- sending ----------------------------------------------------------------

  let writes = 0;  // answers to writes so far, to spot a stale read
  let staleTotals = false;  // a delete answered without the new totals
  let flushing = false;
  let flushAgain = false;

  // Sends everything waiting, one step at a time; a second call while one
  // runs makes it go round once more instead of sending in parallel.
  async function flush() {
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    try {
      do {
        flushAgain = false;
        if (!state.token) break;
        for (const tally of Object.values(state.tallies)) {
          if (!(await sendTally(tally))) break;
        }
      } while (flushAgain && online && state.token);
    } finally {
      flushing = false;
      renderEntry();
    }
    if (staleTotals) {
      staleTotals = false;
      refreshTally();
    }
  }

  // Returns false when sending should stop (offline or refused).
  async function sendTally(tally) {
    if (tally.rejected) return true;
    if (!tally.order) {
      if (!(await createTally(tally))) return online && !!state.token;
    }
    if (!(await sendDeletes(tally))) return false;
    return sendLines(tally);
  }

  async function createTally(tally) {
    const body = {
      id: tally.id, customer: tally.customer, species: tally.species,
      date: tally.date, handler: tally.handler,
    };
    if (tally.checks) body.checks = tally.checks;
    const result = await api('POST', '/api/tallies', body);
    if (result.status === 200 && result.body.order) {
      tally.order = String(result.body.order);
      saveState();
      return true;
    }
    if (result.status === 401) {
      refused();
    } else if (result.status === 422) {
      tally.rejected = serverMessage(result, '码单信息有误。');
      saveState();
      showError(tally.rejected);
      if (tally.id === state.current) openStart(tally);
    } else {
      otherFailure(result, '新建码单');
    }
    return false;
  }

  async function sendDeletes(tally) {
    while (tally.deletes.length) {
      const id = tally.deletes[0];
      const result = await api('DELETE', tallyPath(tally) + '/lines/' + encodeURIComponent(id));
      if (result.status === 401) { refused(); return false; }
      // Gone already counts as deleted.
      if (result.status !== 200 && result.status !== 204 && result.status !== 404) {
        otherFailure(result, '删除');
        return false;
      }
      tally.deletes.shift();
      writes += 1;
      if (result.body && result.body.totals) tally.totals = result.body.totals;
      else staleTotals = true;
      saveState();
    }
    return true;
  }

  function lineBody(line) {
    const body = { id: line.id, length: line.length, diameter: line.diameter, pieces: piecesValue(line.pieces) };
    if (line.bundle) body.bundle = line.bundle;
    return body;
  }

  // The count goes as a number, whatever it is, for the program to refuse
  // with its own message.
  function piecesValue(text) {
    const n = Number(text);
    return text !== '' && Number.isFinite(n) ? n : text;
  }

  async function sendLines(tally) {
    for (;;) {
      const waiting = tally.lines.filter((l) => l.status === 'pending');
      if (!waiting.length) return true;
      const batch = waiting.slice(0, LINES_PER_REQUEST);
      const result = await postLines(tally, batch);
      if (result === 'stop') return false;
      if (result === 'refused' && batch.length > 1) {
        // Nothing of a refused request is stored: each line goes alone to
        // find the one the program refuses.
        for (const line of batch) {
          const single = await postLines(tally, [line]);
          if (single === 'stop') return false;
        }
      }
    }
  }

  // 'sent', 'refused' (the program's 422) or 'stop'.
  async function postLines(tally, batch) {
    for (const line of batch) line.tried = true;
    saveState();
    const result = await api('POST', tallyPath(tally) + '/lines', { lines: batch.map(lineBody) });
    if (result.status === 200) {
      writes += 1;
      const answers = new Map((result.body.lines || []).map((a) => [String(a.id), a]));
      for (const line of batch) {
        const answer = answers.get(line.id) || {};
        if (answer.deleted) {
          // Sent before and deleted since, on another phone: it stays deleted.
          tally.lines = tally.lines.filter((l) => l !== line);
          continue;
        }
        line.volume = answer.volume ?? '';
        line.value = answer.value ?? '';
        line.status = 'sent';
      }
      if (result.body.totals) tally.totals = result.body.totals;
      saveState();
      return 'sent';
    }
    // 400 too: a line the program cannot even read must not hold up the rest.
    if (result.status === 422 || result.status === 400) {
      if (batch.length === 1) {
        const line = batch[0];
        line.status = 'rejected';
        line.tried = false;
        // The request held this line alone: its number and id in the
        // program's message say nothing the sizes in front do not.
        line.error = serverMessage(result, '这一行有误。').replace(/^第\s*\d+\s*行(（[^）]*）)?[：:]\s*/, '');
        saveState();
        showError(lineLabel(line) + '：' + line.error);
      }
      return 'refused';
    }
    if (result.status === 401) refused();
    else if (result.status === 404) showError('电脑上找不到检尺码单 ' + tally.order + '，待发送的行仍保存在手机上。');
    else otherFailure(result, '发送');
    return 'stop';
  }

  async function refreshTally() {
    const tally = currentTally();
    if (!tally || !tally.order || !state.token) return;
    const writesBefore = writes;
    const result = await api('GET', tallyPath(tally));
    if (result.status === 401) return refused();
    // An answer older than a write made meanwhile would hide that write.
    if (result.status !== 200 || writes !== writesBefore) return;
    mergeServerLines(tally, result.body);
    saveState();
    renderEntry();
  }

  // ---- the keypad -------------------------------------------------------------

  const entry = { length: '', diameter: '', pieces: '1', active: 'length', fresh: true };
  const fieldOrder = ['length', 'diameter', 'pieces'];
  const MAX_DIGITS = 8;

  function setActive(field) {
    entry.active = field;
    // The first key on a field just reached replaces what it shows.
    entry.fresh = true;
  }

  function focusField(field, message) {
    setActive(field);
    showError(message);
    renderKeypad();
  }

  function press(key) {
    const field = entry.active;
    if (key === 'add') return addLine();
    if (key === 'next') {
      const next = fieldOrder[fieldOrder.indexOf(field) + 1];
      if (next) setActive(next);
      else addLine();
      return renderKeypad();
    }
    let text = entry.fresh ? '' : entry[field];
    if (key === 'clear') text = '';
    else if (key === 'back') text = entry.fresh ? '' : text.slice(0, -1);
    else if (key === '.') {
      // As at the desk: only the length has decimals.
      if (field !== 'length') return showError('径级和根数只能是整数。');
      if (!text.includes('.')) text = (text || '0') + '.';
    }
    else if (text.length < MAX_DIGITS) text = (text === '0' ? '' : text) + key;
    entry[field] = text;
    entry.fresh = false;
    renderKeypad();
  }

  // ---- showing --------------------------------------------------------------------

  function renderKeypad() {
    $('valueLength').textContent = entry.length;
    $('valueDiameter').textContent = entry.diameter;
    $('valuePieces').textContent = entry.pieces;
    for (const field of fieldOrder) {
      const button = $('field' + field[0].toUpperCase() + field.slice(1));
      button.classList.toggle('active', entry.active === field);
      button.classList.toggle('fresh', entry.active === field && entry.fresh);
    }
  }

  function openEntry() {
    const tally = currentTally();
    if (!tally) return openStart();
    $('bundle').value = tally.bundle || '';
    if (!entry.length) setActive('length');
    else setActive('diameter');
    show('entryView');
    renderEntry();
  }

  function renderEntry() {
    const tally = currentTally();
    if (!tally || $('entryView').hidden) return;
    $('tallyOrder').textContent = tally.order ? '单号 ' + tally.order : '新码单（待发送）';
    $('tallyInfo').textContent = [tally.customer, tally.species, tally.date].filter(Boolean).join(' · ');

    const list = $('lines');
    list.textContent = '';
    const lines = tally.lines;
    const numbers = new Map();
    let n = 0;
    for (const line of lines) if (line.status !== 'rejected') numbers.set(line.id, ++n);
    for (let i = lines.length - 1; i >= 0; i -= 1) list.appendChild(lineItem(tally, lines[i], numbers.get(lines[i].id)));

    const waiting = waitingLines(tally);
    // The program's totals cover every phone's lines; lines still waiting
    // here are added to the count and pieces (their volume is not known yet).
    const totals = tally.totals || { lines: 0, pieces: 0, volume: '' };
    let pieces = Number(totals.pieces) || 0;
    for (const line of lines) {
      if (line.status === 'pending' && /^\d+$/.test(line.pieces)) pieces += Number(line.pieces);
    }
    $('totalLines').textContent = String((Number(totals.lines) || 0) + waiting);
    $('totalPieces').textContent = String(pieces);
    $('totalVolume').textContent = totals.volume || '0';
    $('waitingCount').textContent = String(waiting);
    $('waiting').hidden = waiting === 0;
    renderKeypad();
  }

  function lineItem(tally, line, number) {
    const item = document.createElement('li');
    item.dataset.line = line.id;
    item.className = line.status + (line.mine ? '' : ' other');
    const no = document.createElement('span');
    no.className = 'no';
    no.textContent = number ? String(number) : '×';
    const sizes = document.createElement('span');
    sizes.className = 'sizes';
    sizes.textContent = line.length + ' × ' + line.diameter + (line.pieces !== '1' ? ' × ' + line.pieces + '根' : '');
    if (line.bundle) {
      const bundle = document.createElement('span');
      bundle.className = 'bundle';
      bundle.textContent = ' 捆 ' + line.bundle;
      sizes.appendChild(bundle);
    }
    const volume = document.createElement('span');
    volume.className = 'vol';
    volume.textContent = line.status === 'sent' ? line.volume
      : line.status === 'pending' ? '待发送' : '未记入';
    if (line.status === 'rejected') volume.title = line.error;
    item.append(no, sizes, volume);
    if (!line.desk) {
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'delete';
      remove.textContent = '删除';
      remove.addEventListener('click', () => removeLine(tally, line.id));
      item.append(remove);
    }
    return item;
  }

  // ---- start ------------------------------------------------------------------------

  function setBundle(event) {
    event.preventDefault();
    const tally = currentTally();
    if (!tally) return;
    tally.bundle = $('bundle').value.trim();
    $('bundle').value = tally.bundle;
    if (!saveState()) return;
    $('bundle').blur();
    showInfo(tally.bundle ? '捆号 ' + tally.bundle + '，之后的每一根都记在这一捆。' : '不再记捆号。');
  }

  function wire() {
    $('pairButton').addEventListener('click', pair);
    $('startForm').addEventListener('submit', startTally);
    $('joinForm').addEventListener('submit', joinTally);
    $('bundleForm').addEventListener('submit', setBundle);
    $('switchButton').addEventListener('click', () => { clearMessage(); openStart(); });
    $('undoButton').addEventListener('click', undoLast);
    $('msg').addEventListener('click', clearMessage);
    for (const field of fieldOrder) {
      const button = $('field' + field[0].toUpperCase() + field.slice(1));
      button.addEventListener('click', () => { setActive(field); renderKeypad(); });
    }
    for (const key of document.querySelectorAll('#keypad button')) {
      key.addEventListener('click', () => press(key.dataset.key));
    }
    // Another tab of this page wrote the storage: take its state.
    window.addEventListener('storage', (event) => {
      if (event.key !== STORE_KEY) return;
      state = loadState();
      renderEntry();
    });
    window.addEventListener('online', flush);
    document.addEventListener('visibilitychange', () => { if (!document.hidden) flush(); });
    setInterval(() => {
      if (state.token && hasWork()) flush();
    }, RETRY_MS);
  }

  function hasWork() {
    return Object.values(state.tallies).some((t) =>
      !t.rejected && (!t.order || t.deletes.length || t.lines.some((l) => l.status === 'pending')));
  }

  // A pairing address opened in the tab that shows the page already only
  // changes the fragment: the page is not loaded again.
  function pairingAddressOpened() {
    readPairCode();
    if (!pairCode) return false;
    clearMessage();
    $('deviceName').value = state.device;
    show('pairView');
    return true;
  }

  function begin() {
    wire();
    window.addEventListener('hashchange', pairingAddressOpened);
    if (pairingAddressOpened()) return;
    if (!state.token) {
      show('unpairedView');
      return;
    }
    if (currentTally()) {
      openEntry();
      refreshTally();
    } else {
      openStart();
    }
    flush();
  }

  begin();
}());
