'use strict';
// Pairing: the code comes in the address after '#', is sent once, and is
// then taken out of the address bar; the token stays in this browser.
(function () {
  const statusLine = document.getElementById('status');
  const match = /pair=([^&]+)/.exec(location.hash);
  const code = match ? decodeURIComponent(match[1]) : '';
  if (code) history.replaceState(null, '', location.pathname);
  function show() {
    statusLine.textContent = localStorage.getItem('yardToken') ? '已配对' : (code ? '请配对' : '请扫描电脑上的二维码');
  }
  document.getElementById('pairForm').addEventListener('submit', async function (event) {
    event.preventDefault();
    const device = document.getElementById('deviceName').value;
    const reply = await fetch('/api/pair', {
      method: 'POST', headers: {'Content-Type': 'application/json'},
      body: JSON.stringify({code: code, device: device})
    });
    const body = await reply.json();
    if (reply.ok) {
      localStorage.setItem('yardToken', body.token);
      localStorage.setItem('yardDevice', device);
    } else {
      statusLine.textContent = body.error;
      return;
    }
    show();
  });
  show();
})();
