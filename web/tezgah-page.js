// The page around the web edition: draws the program's text page as rows of
// text, hands keyboard events to it, keeps the working folder in the
// browser's storage, uploads and downloads files. The program (tezgah.js)
// calls Module.tezgahScreen and Module.tezgahFiles.
"use strict";

(function () {
  const screenEl = document.getElementById("screen");
  const statusEl = document.getElementById("status");
  const params = new URLSearchParams(window.location.search);

  function escapeHtml(s) {
    return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  // Classes of one attribute byte: colours by number, or the monochrome
  // display's normal, bright, reverse and underline.
  function attrClass(a, mono) {
    const fg = a & 0x0f;
    const bg = (a >> 4) & 0x0f;
    if (!mono) return "f" + fg + " b" + bg;
    if (a === 0x08) return "mono dim";
    let c = "mono";
    if ((bg & 7) !== 0) c += " rev";
    if (fg & 8) c += " bright";
    if ((bg & 7) === 0 && (fg & 7) === 1) c += " ul";
    if (fg === 0 && (bg & 7) === 0 && (a & 0x08) === 0) c += " hidden";
    return c;
  }

  const tezgahScreen = {
    monochrome: params.has("mono"),
    keys: [],
    rows: [],
    cursor: null,
    audio: null,

    setRows(n) {
      screenEl.classList.toggle("rows25", n === 25);
      screenEl.classList.toggle("rows50", n === 50);
      while (this.rows.length < n) {
        const row = document.createElement("div");
        row.className = "row";
        row.textContent = " ".repeat(80);
        screenEl.appendChild(row);
        this.rows.push(row);
      }
      while (this.rows.length > n) screenEl.removeChild(this.rows.pop());
      if (!this.cursor) {
        this.cursor = document.createElement("div");
        this.cursor.id = "cursor";
        screenEl.appendChild(this.cursor);
      }
    },

    putRow(r, text, attrs) {
      const row = this.rows[r];
      if (!row) return;
      let html = "";
      let start = 0;
      const chars = Array.from(text);
      for (let c = 1; c <= chars.length; ++c) {
        if (c === chars.length || attrs[c] !== attrs[start]) {
          html += '<span class="' + attrClass(attrs[start], this.monochrome) + '">' +
                  escapeHtml(chars.slice(start, c).join("")) + "</span>";
          start = c;
        }
      }
      row.innerHTML = html;
    },

    setCursor(r, c, insert) {
      if (!this.cursor) return;
      if (r < 0) {
        this.cursor.style.display = "none";
        return;
      }
      this.cursor.style.display = "block";
      this.cursor.className = insert ? "insert" : "block";
      this.cursor.style.left = "calc(2px + " + c + "ch)";
      this.cursor.style.top = "calc(2px + " + (r * 1.15).toFixed(2) + "em)";
    },

    beep() {
      try {
        this.audio = this.audio || new AudioContext();
        const osc = this.audio.createOscillator();
        osc.frequency.value = 880;
        osc.connect(this.audio.destination);
        osc.start();
        osc.stop(this.audio.currentTime + 0.08);
      } catch (e) {
        // no sound here
      }
    },

    ended(code) {
      statusEl.textContent = "Tezgah kapandı (çıkış kodu " + code + "). Yeniden başlatmak için sayfayı yenileyin.";
    },
  };

  // Every key goes to the program, except the lone modifiers and what is typed
  // into the page's own controls.
  document.addEventListener("keydown", (e) => {
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLButtonElement) return;
    if (["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock"].includes(e.key)) return;
    e.preventDefault();
    tezgahScreen.keys.push({
      key: e.key,
      code: e.code,
      shift: e.shiftKey,
      ctrl: e.ctrlKey,
      alt: e.altKey,
      altGraph: e.getModifierState && e.getModifierState("AltGraph"),
    });
  });
  // A paste types the text in, as a bracketed paste does in a terminal.
  document.addEventListener("paste", (e) => {
    const text = (e.clipboardData || window.clipboardData).getData("text");
    for (const ch of text.replace(/\r\n/g, "\n")) {
      tezgahScreen.keys.push({ key: ch === "\n" ? "Enter" : ch, code: "", shift: false, ctrl: false,
                               alt: false, altGraph: false });
    }
    e.preventDefault();
  });

  // The working folder in IndexedDB (emscripten's IDBFS).
  const tezgahFiles = {
    ready: false,
    folder: "",
    syncing: false,
    signature: "",

    listSignature() {
      const FS = Module.FS;
      const parts = [];
      const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
          if (name === "." || name === "..") continue;
          const path = dir + "/" + name;
          const st = FS.stat(path);
          if (FS.isDir(st.mode)) walk(path);
          else parts.push(path + ":" + st.size + ":" + st.mtime.getTime());
        }
      };
      walk(this.folder);
      return parts.join("|");
    },

    mount(FS, IDBFS, folder, shipped) {
      this.folder = folder;
      let path = "";
      for (const part of folder.split("/").filter((p) => p)) {
        path += "/" + part;
        try { FS.mkdir(path); } catch (e) { /* exists */ }
      }
      FS.mount(IDBFS, {}, folder);
      FS.syncfs(true, (err) => {
        if (err) statusEl.textContent = "Tarayıcının deposu açılamadı: dosyalar bu oturumla kaybolur.";
        try {
          for (const name of FS.readdir(shipped)) {
            if (name.startsWith(".")) continue;
            const target = folder + "/" + name;
            if (!FS.analyzePath(target).exists) FS.writeFile(target, FS.readFile(shipped + "/" + name));
          }
        } catch (e) {
          // nothing shipped
        }
        FS.chdir(folder);
        this.signature = "";
        this.ready = true;
        if (!err) statusEl.textContent = "Hazır. Çalışma klasörü: " + folder;
        screenEl.focus();
      });
    },

    syncIfChanged() {
      if (!this.ready || this.syncing) return;
      let now;
      try { now = this.listSignature(); } catch (e) { return; }
      if (now === this.signature) return;
      this.syncing = true;
      Module.FS.syncfs(false, (err) => {
        this.syncing = false;
        if (!err) this.signature = now;
      });
    },

    download(path, name) {
      const data = Module.FS.readFile(path);
      const blob = new Blob([data], { type: "application/octet-stream" });
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    },

    showList() {
      const list = document.getElementById("file-list");
      list.innerHTML = "";
      if (!this.ready) return;
      const FS = Module.FS;
      for (const name of FS.readdir(this.folder).sort()) {
        const path = this.folder + "/" + name;
        if (name.startsWith(".") || FS.isDir(FS.stat(path).mode)) continue;
        const li = document.createElement("li");
        li.textContent = name;
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = "İndir";
        b.addEventListener("click", () => this.download(path, name));
        li.appendChild(b);
        list.appendChild(li);
      }
    },
  };

  document.getElementById("upload").addEventListener("change", async (e) => {
    for (const file of e.target.files) {
      const data = new Uint8Array(await file.arrayBuffer());
      Module.FS.writeFile(tezgahFiles.folder + "/" + file.name, data);
    }
    tezgahFiles.syncIfChanged();
    tezgahFiles.showList();
    e.target.value = "";
    screenEl.focus();
  });
  document.getElementById("files").addEventListener("click", () => tezgahFiles.showList());
  document.getElementById("fullscreen").addEventListener("click", async () => {
    try {
      await document.documentElement.requestFullscreen();
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (e) {
      statusEl.textContent = "Tam ekran ya da tuş kilidi bu tarayıcıda yok: sayfadaki nota bakın.";
    }
    screenEl.focus();
  });

  window.addEventListener("beforeunload", (e) => {
    if (Module._tezgah_before_unload && Module._tezgah_before_unload()) {
      e.preventDefault();
      e.returnValue = "";
    }
  });

  window.Module = {
    tezgahScreen,
    tezgahFiles,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();
