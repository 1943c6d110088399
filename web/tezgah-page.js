// The page around the web edition: draws the program's text page as rows of
// text sized to the window, hands keyboard and input events to it, keeps the
// working folder in the browser's storage file by file, uploads and downloads
// files. The program (tezgah.js) calls Module.tezgahScreen and
// Module.tezgahFiles.
"use strict";

(function () {
  const screenEl = document.getElementById("screen");
  const keysEl = document.getElementById("keys");
  const statusEl = document.getElementById("status");
  const storageEl = document.getElementById("storage-note");
  const params = new URLSearchParams(window.location.search);
  // The files of the page under their published (content-hashed) names.
  const assets = window.tezgahAssets || {};

  function escapeHtml(s) {
    return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  function say(text) {
    statusEl.textContent = text;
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

  // The grid's size: the largest whole pixel font size at which every column
  // and row fits the window (with the status line under it), with
  // whole-pixel cells so that the frame lines join.
  const fit = {
    ratio: 0,  // a character's width per pixel of font size
    size: 16,

    measure() {
      const probe = document.createElement("span");
      probe.className = "probe";
      probe.textContent = "M".repeat(80);
      screenEl.appendChild(probe);
      this.ratio = probe.getBoundingClientRect().width / 80 / 100;
      probe.remove();
    },

    apply(rows) {
      if (!this.ratio) this.measure();
      const full = document.fullscreenElement != null;
      const width = (full ? screen.width : document.documentElement.clientWidth) - 8;
      // Outside full screen the status line stays in view under the grid.
      const height = (full ? screen.height : window.innerHeight - 32) - 8;
      let size = 6;
      for (let s = 6; s <= 96; ++s) {
        const cellW = Math.ceil(s * this.ratio);
        const cellH = Math.ceil(s * 1.17);  // the box-drawing glyphs' height
        if (80 * cellW + 4 > width || rows * cellH + 4 > height) break;
        size = s;
      }
      this.size = size;
      const style = document.documentElement.style;
      style.setProperty("--font-size", size + "px");
      style.setProperty("--glyph-ratio", String(this.ratio));
      style.setProperty("--cell-w", Math.ceil(size * this.ratio) + "px");
      style.setProperty("--cell-h", Math.ceil(size * 1.17) + "px");
    },
  };

  const tezgahScreen = {
    monochrome: params.has("mono"),
    keys: [],
    rows: [],
    cursor: null,
    audio: null,
    pasted: null,  // text the page's own paste brought, for the program to take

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
      fit.apply(n);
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
      this.cursor.style.left = "calc(2px + " + c + " * var(--cell-w))";
      this.cursor.style.top = "calc(2px + " + r + " * var(--cell-h))";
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

    // The marked block for the system clipboard: true when the write started.
    copyToClipboard(text) {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
      navigator.clipboard.writeText(text).catch(() => say("Panoya yazılamadı: tarayıcı izin vermedi."));
      return true;
    },

    // The clipboard's text: what the page's paste brought, else read from the
    // clipboard; null when there is none.
    async clipboardText() {
      if (this.pasted !== null) {
        const text = this.pasted;
        this.pasted = null;
        return text;
      }
      try {
        return await navigator.clipboard.readText();
      } catch (e) {
        return null;
      }
    },

    pushKey(key, code, mods) {
      this.keys.push({ key, code, shift: !!mods.shift, ctrl: !!mods.ctrl, alt: !!mods.alt,
                       altGraph: !!mods.altGraph });
    },

    // Typed text that came without a key (an input method, an on-screen
    // keyboard, an Alt code): each character as a key.
    typeText(text) {
      for (const ch of text.replace(/\r\n/g, "\n")) {
        this.pushKey(ch === "\n" ? "Enter" : ch, "", {});
      }
    },

    ended(code) {
      say("Tezgah kapandı (çıkış kodu " + code + "). Yeniden başlatmak için sayfayı yenileyin.");
    },
  };

  function focusScreen() {
    keysEl.focus({ preventScroll: true });
  }

  // Every key goes to the program, except the lone modifiers, what is typed
  // into the page's own controls, the key that leads to them (Ctrl-Shift-Y),
  // the browser's paste (Ctrl-Shift-V, which comes back as a paste event), and
  // the keys an input method or an Alt code is composing with.
  document.addEventListener("keydown", (e) => {
    if (e.target !== keysEl && e.target !== document.body && e.target !== screenEl) {
      if (e.key === "Escape") focusScreen();
      return;
    }
    if (["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock"].includes(e.key)) return;
    if (e.isComposing || e.key === "Process" || e.keyCode === 229) return;
    if (e.ctrlKey && e.shiftKey && !e.altKey) {
      if (e.code === "KeyY") {
        e.preventDefault();
        document.getElementById("fullscreen").focus();
        return;
      }
      if (e.code === "KeyV") return;
      if (e.code === "KeyC") {
        e.preventDefault();
        tezgahScreen.pushKey("", "TezgahCopy", {});
        return;
      }
    }
    // Windows types an Alt code (Alt held, digits on the number pad) as text
    // when Alt is let go.
    if (e.altKey && !e.ctrlKey && /^Numpad[0-9]$/.test(e.code)) return;
    e.preventDefault();
    tezgahScreen.pushKey(e.key, e.code, {
      shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey,
      altGraph: e.getModifierState && e.getModifierState("AltGraph"),
    });
  });
  // Text without keys: an on-screen keyboard's or an Alt code's insertText,
  // and the end of an input method's composition.
  keysEl.addEventListener("beforeinput", (e) => {
    if (e.inputType === "insertText" && e.data && !e.isComposing) {
      e.preventDefault();
      tezgahScreen.typeText(e.data);
    } else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") {
      e.preventDefault();
      tezgahScreen.pushKey("Enter", "Enter", {});
    } else if (e.inputType === "deleteContentBackward" && !e.isComposing) {
      e.preventDefault();
      tezgahScreen.pushKey("Backspace", "Backspace", {});
    }
  });
  let composing = false;
  keysEl.addEventListener("compositionstart", () => { composing = true; });
  keysEl.addEventListener("compositionend", (e) => {
    composing = false;
    if (e.data) tezgahScreen.typeText(e.data);
    keysEl.value = "";
  });
  // The field only passes text on: whatever reached it outside a composition
  // is not kept.
  keysEl.addEventListener("input", () => {
    if (!composing) keysEl.value = "";
  });
  // A paste (Ctrl-Shift-V, the browser's menu) pastes the text as lines, each
  // into its fields, through the program's paste from the clipboard.
  document.addEventListener("paste", (e) => {
    if (e.target instanceof HTMLInputElement) return;
    const text = (e.clipboardData || window.clipboardData).getData("text");
    e.preventDefault();
    if (!text) return;
    tezgahScreen.pasted = text;
    tezgahScreen.pushKey("", "TezgahPaste", {});
  });
  screenEl.addEventListener("mousedown", (e) => {
    e.preventDefault();
    focusScreen();
  });

  // The working folder: files in the page's memory (emscripten's file system),
  // each kept in IndexedDB as a record of its own (the layout emscripten's
  // IDBFS uses, so a folder kept by an earlier page is read as it is). Only
  // the window that holds the folder's lock writes; the others read, and
  // hear of each write.
  const kStore = "FILE_DATA";
  const kLock = "tezgah-folder";
  const kKept = 0, kReadOnly = 1, kFailed = 2;
  const tezgahFiles = {
    ready: false,
    folder: "",
    FS: null,
    db: null,
    writer: false,
    channel: null,
    persistAsked: false,
    exerciseName: params.get("ornek") || "",

    openDb() {
      return new Promise((resolve, reject) => {
        const req = indexedDB.open(this.folder, 21);
        req.onupgradeneeded = () => {
          const db = req.result;
          if (!db.objectStoreNames.contains(kStore)) {
            db.createObjectStore(kStore).createIndex("timestamp", "timestamp", { unique: false });
          }
        };
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => reject(req.error);
      });
    },

    readRecords(only) {
      return new Promise((resolve, reject) => {
        const found = [];
        const tx = this.db.transaction(kStore, "readonly");
        const store = tx.objectStore(kStore);
        if (only !== undefined) {
          const req = store.get(only);
          req.onsuccess = () => { if (req.result) found.push([only, req.result]); };
        } else {
          const req = store.openCursor();
          req.onsuccess = () => {
            const c = req.result;
            if (!c) return;
            found.push([c.key, c.value]);
            c.continue();
          };
        }
        tx.oncomplete = () => resolve(found);
        tx.onerror = () => reject(tx.error);
      });
    },

    // A record into the page's memory (directories and files outside the
    // folder are left out).
    putInMemory(path, entry) {
      if (!entry || !entry.contents || !String(path).startsWith(this.folder + "/")) return;
      const FS = this.FS;
      let dir = "";
      const parts = path.split("/").filter((p) => p);
      for (const part of parts.slice(0, -1)) {
        dir += "/" + part;
        try { FS.mkdir(dir); } catch (e) { /* exists */ }
      }
      FS.writeFile(path, entry.contents);
      const t = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Date.now();
      try { FS.utime(path, t, t); } catch (e) { /* the time stays new */ }
    },

    async readAll() {
      for (const [path, entry] of await this.readRecords()) this.putInMemory(path, entry);
    },

    // One window writes: the first to take the lock. Another one reads until
    // the lock comes free, then reads the folder again and writes.
    takeLock() {
      return new Promise((resolve) => {
        if (!navigator.locks) {
          this.writer = true;
          resolve();
          return;
        }
        navigator.locks.request(kLock, { ifAvailable: true }, (lock) => {
          if (lock) {
            this.writer = true;
            resolve();
            return new Promise(() => {});  // held while the page lives
          }
          this.writer = false;
          resolve();
          navigator.locks.request(kLock, async () => {
            try { await this.readAll(); } catch (e) { /* what is in memory stays */ }
            this.writer = true;
            say("Öbür sekme kapandı: bu sekme artık dosyaları kaydedebilir.");
            return new Promise(() => {});
          });
          return undefined;
        });
      });
    },

    async mount(FS, folder, shipped) {
      this.FS = FS;
      this.folder = folder;
      let path = "";
      for (const part of folder.split("/").filter((p) => p)) {
        path += "/" + part;
        try { FS.mkdir(path); } catch (e) { /* exists */ }
      }
      let opened = true;
      try {
        this.db = await this.openDb();
        await this.readAll();
      } catch (e) {
        this.db = null;
        opened = false;
      }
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
      await this.takeLock();
      if ("BroadcastChannel" in window) {
        this.channel = new BroadcastChannel(kLock);
        this.channel.onmessage = (m) => this.heard(m.data);
      }
      this.ready = true;
      if (!opened) {
        say("Tarayıcının deposu açılamadı: kaydettikleriniz bu sekme kapanınca kaybolur; dosyaları indirin.");
      } else if (!this.writer) {
        say("Çalışma klasörü başka bir sekmede açık: bu sekme yalnızca okur. Kaydetmek için öbür sekmeyi kapatın.");
      } else {
        say("Hazır. Çalışma klasörü tarayıcının deposunda.");
      }
      focusScreen();
    },

    // Another window kept a file: its new text into this page's memory.
    async heard(message) {
      if (!message || !message.path || !this.db) return;
      try {
        for (const [path, entry] of await this.readRecords(message.path)) this.putInMemory(path, entry);
      } catch (e) {
        // read again when it is opened next
      }
    },

    // Keeps the file written at path written under the name as. Answers
    // kKept only once the storage has confirmed the write.
    keep(written, as) {
      if (!this.db) return Promise.resolve(kFailed);
      if (!this.writer) return Promise.resolve(kReadOnly);
      let data;
      try {
        data = this.FS.readFile(written);
      } catch (e) {
        return Promise.resolve(kFailed);
      }
      return new Promise((resolve) => {
        let tx;
        try {
          tx = this.db.transaction(kStore, "readwrite");
          tx.objectStore(kStore).put({ timestamp: new Date(), mode: 0o100644, contents: data }, as);
        } catch (e) {
          resolve(kFailed);
          return;
        }
        tx.oncomplete = () => {
          if (this.channel) this.channel.postMessage({ path: as });
          this.askToPersist();
          resolve(kKept);
        };
        tx.onerror = () => resolve(kFailed);
        tx.onabort = () => resolve(kFailed);
      });
    },

    // The same without waiting (the page is going away).
    keepNow(written, as) {
      if (!this.db) return kFailed;
      if (!this.writer) return kReadOnly;
      this.keep(written, as);
      return kKept;
    },

    // On the first kept file: asks the browser not to clear the storage when
    // the disk fills, and says so on the page when it will not.
    askToPersist() {
      if (this.persistAsked || !navigator.storage || !navigator.storage.persist) return;
      this.persistAsked = true;
      navigator.storage.persisted().then((already) => already || navigator.storage.persist())
        .then((kept) => {
          storageEl.hidden = !!kept;
        }).catch(() => { storageEl.hidden = false; });
    },

    downloadBytes(name, data) {
      const blob = new Blob([data], { type: "application/octet-stream" });
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    },

    download(path, name) {
      this.downloadBytes(name, this.FS.readFile(path));
    },

    showList() {
      const list = document.getElementById("file-list");
      list.innerHTML = "";
      if (!this.ready) return;
      const FS = this.FS;
      for (const name of FS.readdir(this.folder).sort()) {
        const path = this.folder + "/" + name;
        if (name.startsWith(".") || FS.isDir(FS.stat(path).mode)) continue;
        const li = document.createElement("li");
        li.textContent = name;
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = "İndir";
        b.addEventListener("click", () => {
          this.download(path, name);
          focusScreen();
        });
        li.appendChild(b);
        list.appendChild(li);
      }
    },

    // Uploaded files into the folder, each kept; a file of the same name is
    // replaced only when the user says so.
    async upload(files) {
      if (!this.ready) return;
      if (!this.writer) {
        say("Bu sekme yalnızca okur: dosya yüklemek için öbür sekmeyi kapatın.");
        return;
      }
      const FS = this.FS;
      let done = 0;
      for (const file of files) {
        const name = file.name.replace(/[\/\\]/g, "_");
        if (!name || name.startsWith(".")) continue;
        const path = this.folder + "/" + name;
        if (FS.analyzePath(path).exists &&
            !window.confirm(name + " çalışma klasöründe zaten var. Yüklenen dosya onun yerine konsun mu?")) {
          continue;
        }
        const data = new Uint8Array(await file.arrayBuffer());
        const tmp = this.folder + "/.yukleniyor";
        FS.writeFile(tmp, data);
        const answer = await this.keep(tmp, path);
        if (answer === kKept) {
          FS.rename(tmp, path);
          ++done;
        } else {
          FS.unlink(tmp);
          say(name + " tarayıcının deposuna yazılamadı" +
              (answer === kReadOnly ? ": bu sekme yalnızca okur." : " (depo dolu olabilir)."));
        }
      }
      if (done > 0) say(done + " dosya çalışma klasörüne yüklendi.");
    },
  };

  document.getElementById("upload").addEventListener("change", async (e) => {
    await tezgahFiles.upload(Array.from(e.target.files));
    tezgahFiles.showList();
    e.target.value = "";
    focusScreen();
  });
  document.getElementById("files").addEventListener("click", () => {
    tezgahFiles.showList();
    focusScreen();
  });
  document.getElementById("fullscreen").addEventListener("click", async () => {
    try {
      await document.documentElement.requestFullscreen();
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (e) {
      say("Tam ekran ya da tuş kilidi bu tarayıcıda yok: sayfadaki nota bakın.");
    }
    focusScreen();
  });

  const refit = () => fit.apply(tezgahScreen.rows.length || 25);
  window.addEventListener("resize", refit);
  document.addEventListener("fullscreenchange", refit);

  // Unsaved text goes to its recovery file whenever the page may be going:
  // hidden (a closed tab or window, a phone's switch away) or unloaded.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && Module._tezgah_before_unload) Module._tezgah_before_unload();
  });
  window.addEventListener("beforeunload", (e) => {
    if (Module._tezgah_before_unload && Module._tezgah_before_unload()) {
      e.preventDefault();
      e.returnValue = "";
    }
  });

  // A second visit opens from the service worker's copy, also offline.
  if ("serviceWorker" in navigator && window.location.protocol !== "file:" && !params.has("noworker")) {
    navigator.serviceWorker.register("sw.js").catch(() => { /* online only */ });
  }

  window.Module = {
    tezgahScreen,
    tezgahFiles,
    locateFile: (name) => assets[name] || name,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  fit.apply(25);
})();
