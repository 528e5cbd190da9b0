-- Initial schema: every table, index and trigger of the server.

CREATE TABLE ayar (
  anahtar TEXT PRIMARY KEY,
  deger   TEXT NOT NULL
) WITHOUT ROWID;

CREATE TABLE cari (                                  -- customer account
  id               INTEGER PRIMARY KEY,              -- CARINO
  kod              TEXT NOT NULL UNIQUE,             -- CARIKOD, e.g. '120.01.0042'
  adi              TEXT NOT NULL,                    -- CARIADI
  arama            TEXT NOT NULL,                    -- arama_norm(kod||' '||adi||' '||il||' '||ilce||' '||vergi_no)
  yetkili          TEXT NOT NULL DEFAULT '',
  adres1           TEXT NOT NULL DEFAULT '',
  adres2           TEXT NOT NULL DEFAULT '',
  ilce             TEXT NOT NULL DEFAULT '',
  il               TEXT NOT NULL DEFAULT '',
  ulke             TEXT NOT NULL DEFAULT 'TÜRKİYE',
  tel1             TEXT NOT NULL DEFAULT '',
  tel2             TEXT NOT NULL DEFAULT '',
  gsm              TEXT NOT NULL DEFAULT '',
  fax1             TEXT NOT NULL DEFAULT '',
  fax2             TEXT NOT NULL DEFAULT '',
  eposta           TEXT NOT NULL DEFAULT '',
  vergi_dairesi    TEXT NOT NULL DEFAULT '',
  vergi_no         TEXT NOT NULL DEFAULT '',
  ozelkod          TEXT NOT NULL DEFAULT '',
  anagrup          TEXT NOT NULL DEFAULT '',
  altgrup          TEXT NOT NULL DEFAULT '',
  kod1 TEXT NOT NULL DEFAULT '', kod2 TEXT NOT NULL DEFAULT '', kod3 TEXT NOT NULL DEFAULT '',
  kod4 TEXT NOT NULL DEFAULT '', kod5 TEXT NOT NULL DEFAULT '',
  indirim_oran     INTEGER NOT NULL DEFAULT 0 CHECK (indirim_oran BETWEEN 0 AND 10000),
  vade_gun         INTEGER NOT NULL DEFAULT 30 CHECK (vade_gun >= 0),
  vade_kontrol_gun INTEGER NOT NULL DEFAULT 0 CHECK (vade_kontrol_gun >= 0),
  vade_kontrol_ay  INTEGER NOT NULL DEFAULT 0 CHECK (vade_kontrol_ay >= 0),
  temsilci_id      INTEGER REFERENCES kullanici(id),  -- the account's representative (type 1 or 2)
  kampanya_yok     INTEGER NOT NULL DEFAULT 0 CHECK (kampanya_yok IN (0,1)),
  siparis_engeli   INTEGER NOT NULL DEFAULT 0 CHECK (siparis_engeli IN (0,1)),
  aktif            INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1)),
  borc_kr          INTEGER NOT NULL DEFAULT 0,        -- Σ cari_hareket.borc_kr, kept in the same transaction
  alacak_kr        INTEGER NOT NULL DEFAULT 0         -- Σ cari_hareket.alacak_kr
);
CREATE INDEX cari_temsilci ON cari(temsilci_id);
CREATE INDEX cari_adi      ON cari(arama);

CREATE TABLE kullanici (                             -- user
  id            INTEGER PRIMARY KEY,                 -- Sirano, VERENIDNO, SaticiNo
  adi           TEXT NOT NULL UNIQUE                 -- login name, upper case, at most 30 characters
                  CHECK (length(adi) BETWEEN 1 AND 30),
  tam_adi       TEXT NOT NULL DEFAULT '',            -- full name (SaticiAdi, SATICIADI of invoices)
  sifre_hash    TEXT NOT NULL,                       -- libsodium crypto_pwhash_str: '$argon2id$v=19$m=...'
  tip           INTEGER NOT NULL CHECK (tip BETWEEN 0 AND 4),
  cari_id       INTEGER REFERENCES cari(id),         -- home account
  eposta        TEXT NOT NULL DEFAULT '',
  telefon       TEXT NOT NULL DEFAULT '',
  aktif         INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1)),
  olusturma     TEXT NOT NULL,
  sifre_degisme TEXT,
  son_giris     TEXT,
  CHECK (tip IN (1,2) OR cari_id IS NOT NULL)        -- dealers always have a home account
);
CREATE INDEX kullanici_cari ON kullanici(cari_id);

CREATE TABLE temsilci_cari (                         -- accounts served besides those represented
  kullanici_id INTEGER NOT NULL REFERENCES kullanici(id) ON DELETE CASCADE,
  cari_id      INTEGER NOT NULL REFERENCES cari(id) ON DELETE CASCADE,
  PRIMARY KEY (kullanici_id, cari_id)
) WITHOUT ROWID;
CREATE INDEX temsilci_cari_cari ON temsilci_cari(cari_id);

CREATE TABLE is_istasyonu (                          -- workstation registered for a user
  id               INTEGER PRIMARY KEY,              -- VERENSIRANO
  bilgisayar_id    TEXT NOT NULL,                    -- computer ID as the client reports it
  kullanici_id     INTEGER NOT NULL REFERENCES kullanici(id) ON DELETE CASCADE,
  onayli           INTEGER NOT NULL DEFAULT 0 CHECK (onayli IN (0,1)),
  bilgisayar_adi   TEXT NOT NULL DEFAULT '',         -- last values reported in identity records
  windows_kullanici TEXT NOT NULL DEFAULT '',
  ic_ip            TEXT NOT NULL DEFAULT '',
  dis_ip           TEXT NOT NULL DEFAULT '',
  ilk_gorulme      TEXT NOT NULL,
  son_gorulme      TEXT,
  aciklama         TEXT NOT NULL DEFAULT '',
  UNIQUE (bilgisayar_id, kullanici_id)
);
CREATE INDEX is_istasyonu_kullanici ON is_istasyonu(kullanici_id);

CREATE TABLE oturum (                                -- session
  id              INTEGER PRIMARY KEY,
  token_hash      BLOB NOT NULL UNIQUE CHECK (length(token_hash) = 32),   -- SHA-256 of the token
  kullanici_id    INTEGER NOT NULL REFERENCES kullanici(id) ON DELETE CASCADE,
  is_istasyonu_id INTEGER REFERENCES is_istasyonu(id),  -- set when BuyukGetir binds the session
  olusturma       TEXT NOT NULL,
  son_kullanim    TEXT NOT NULL,
  bitis           TEXT NOT NULL,                       -- absolute expiry
  kapandi         TEXT,                                -- CikisGonder or revocation
  uzak_adres      TEXT NOT NULL,
  istemci         TEXT NOT NULL                        -- client name of the HELLO
);
CREATE INDEX oturum_kullanici ON oturum(kullanici_id);
CREATE INDEX oturum_bitis     ON oturum(bitis) WHERE kapandi IS NULL;


CREATE TABLE marka     (id INTEGER PRIMARY KEY, adi TEXT NOT NULL UNIQUE);
CREATE TABLE departman (id INTEGER PRIMARY KEY, adi TEXT NOT NULL UNIQUE);

CREATE TABLE stok (                                  -- item
  id              INTEGER PRIMARY KEY,               -- STOK_STOKNO
  barkod          TEXT NOT NULL UNIQUE,              -- BARKOD: the distributor's item code
  barkod_no       INTEGER NOT NULL DEFAULT 0,        -- BARKOD_BARKODNO
  adi             TEXT NOT NULL,                     -- ADI
  diger_adi       TEXT NOT NULL DEFAULT '',          -- DIGERADI, ENADI
  marka_id        INTEGER REFERENCES marka(id),
  model           TEXT NOT NULL DEFAULT '',
  anagrup         TEXT NOT NULL DEFAULT '',
  altgrup         TEXT NOT NULL DEFAULT '',
  departman_id    INTEGER REFERENCES departman(id),
  ozelkod         TEXT NOT NULL DEFAULT '',
  pkod            TEXT NOT NULL DEFAULT '',
  dpkod           TEXT NOT NULL DEFAULT '',
  finish_kod      TEXT NOT NULL DEFAULT '',
  uretici_kodu    TEXT NOT NULL DEFAULT '',
  oem_no          TEXT NOT NULL DEFAULT '',          -- principal OEM number
  oem1 TEXT NOT NULL DEFAULT '', oem2 TEXT NOT NULL DEFAULT '',
  oem3 TEXT NOT NULL DEFAULT '', oem4 TEXT NOT NULL DEFAULT '',
  birim           TEXT NOT NULL DEFAULT 'ADET',
  kdv_oran        INTEGER NOT NULL DEFAULT 1800 CHECK (kdv_oran BETWEEN 0 AND 10000),
  liste_fiyat_kr  INTEGER NOT NULL CHECK (liste_fiyat_kr >= 0),
  kalan           INTEGER NOT NULL DEFAULT 0 CHECK (kalan >= 0),           -- on hand
  alinan_siparis  INTEGER NOT NULL DEFAULT 0 CHECK (alinan_siparis >= 0),  -- Σ open order quantities
  yolda           INTEGER NOT NULL DEFAULT 0 CHECK (yolda >= 0),
  tedarikte       INTEGER NOT NULL DEFAULT 0 CHECK (tedarikte >= 0),
  kritik_miktar   INTEGER NOT NULL DEFAULT 3 CHECK (kritik_miktar >= 1),
  ozel_siparis    INTEGER NOT NULL DEFAULT 0 CHECK (ozel_siparis IN (0,1)),
  yeni_tarihi     TEXT,                              -- date the item became new
  resim_var       INTEGER NOT NULL DEFAULT 0 CHECK (resim_var IN (0,1)),
  aktif           INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1)),
  degisme         TEXT NOT NULL
);
CREATE INDEX stok_yeni      ON stok(yeni_tarihi) WHERE yeni_tarihi IS NOT NULL AND aktif = 1;
CREATE INDEX stok_departman ON stok(departman_id);

CREATE TABLE stok_oem_ek (                           -- further OEM numbers beyond oem1..oem4 (searched only)
  stok_id INTEGER NOT NULL REFERENCES stok(id) ON DELETE CASCADE,
  oem     TEXT NOT NULL,
  PRIMARY KEY (stok_id, oem)
) WITHOUT ROWID;

CREATE TABLE stok_kod (                              -- every code of an item, compacted, for prefix search
  kod     TEXT NOT NULL,                             -- kod_norm(code)
  stok_id INTEGER NOT NULL REFERENCES stok(id) ON DELETE CASCADE,
  tur     INTEGER NOT NULL CHECK (tur BETWEEN 1 AND 6),
          -- 1 item code, 2 OEM number (oem_no, oem1..4, stok_oem_ek), 3 manufacturer's number,
          -- 4 finish code, 5 special code, 6 barcode number
  PRIMARY KEY (kod, stok_id, tur)
) WITHOUT ROWID;
CREATE INDEX stok_kod_stok ON stok_kod(stok_id);

CREATE TABLE stok_arama (                            -- normalised search text of an item
  stok_id INTEGER PRIMARY KEY REFERENCES stok(id) ON DELETE CASCADE,
  kodlar  TEXT NOT NULL,   -- codes as written and compacted: 'ZLV-10234 ZLV10234 0 986 452 041 0986452041 ...'
  adlar   TEXT NOT NULL    -- arama_norm of adi, diger_adi, marka, model, anagrup, altgrup, departman
);

CREATE VIRTUAL TABLE stok_fts USING fts5(
  kodlar, adlar,
  content = 'stok_arama', content_rowid = 'stok_id',
  tokenize = 'trigram', detail = full
);
CREATE TRIGGER stok_arama_ai AFTER INSERT ON stok_arama BEGIN
  INSERT INTO stok_fts(rowid, kodlar, adlar) VALUES (new.stok_id, new.kodlar, new.adlar);
END;
CREATE TRIGGER stok_arama_ad AFTER DELETE ON stok_arama BEGIN
  INSERT INTO stok_fts(stok_fts, rowid, kodlar, adlar) VALUES ('delete', old.stok_id, old.kodlar, old.adlar);
END;
CREATE TRIGGER stok_arama_au AFTER UPDATE ON stok_arama BEGIN
  INSERT INTO stok_fts(stok_fts, rowid, kodlar, adlar) VALUES ('delete', old.stok_id, old.kodlar, old.adlar);
  INSERT INTO stok_fts(rowid, kodlar, adlar) VALUES (new.stok_id, new.kodlar, new.adlar);
END;

CREATE TABLE stok_resim (                            -- item picture (JPEG, at most 2 MiB)
  stok_id INTEGER PRIMARY KEY REFERENCES stok(id) ON DELETE CASCADE,
  jpeg    BLOB NOT NULL,
  boyut   INTEGER NOT NULL,
  sha256  BLOB NOT NULL
);

CREATE TABLE cari_marka_indirim (                    -- brand discount overriding cari.indirim_oran
  cari_id      INTEGER NOT NULL REFERENCES cari(id) ON DELETE CASCADE,
  marka_id     INTEGER NOT NULL REFERENCES marka(id),
  indirim_oran INTEGER NOT NULL CHECK (indirim_oran BETWEEN 0 AND 10000),
  PRIMARY KEY (cari_id, marka_id)
) WITHOUT ROWID;

CREATE TABLE kampanya (                              -- campaign price of an item for a period
  id        INTEGER PRIMARY KEY,
  stok_id   INTEGER NOT NULL REFERENCES stok(id) ON DELETE CASCADE,
  fiyat_kr  INTEGER NOT NULL CHECK (fiyat_kr > 0),
  baslangic TEXT NOT NULL,
  bitis     TEXT NOT NULL,
  aciklama  TEXT NOT NULL DEFAULT '',
  CHECK (bitis >= baslangic)
);
CREATE INDEX kampanya_stok  ON kampanya(stok_id, bitis);
CREATE INDEX kampanya_bitis ON kampanya(bitis, baslangic);

CREATE TABLE sepet (                                 -- basket line
  id                 INTEGER PRIMARY KEY AUTOINCREMENT,  -- SIRANO, never reused
  cari_id            INTEGER NOT NULL REFERENCES cari(id),
  stok_id            INTEGER NOT NULL REFERENCES stok(id),
  miktar             INTEGER NOT NULL CHECK (miktar BETWEEN 1 AND 10000),
  birim_fiyat_kr     INTEGER NOT NULL CHECK (birim_fiyat_kr >= 0),
  indirim_oran       INTEGER NOT NULL CHECK (indirim_oran BETWEEN 0 AND 10000),
  kdv_oran           INTEGER NOT NULL,
  tutar_kr           INTEGER NOT NULL,
  indirim_tutar_kr   INTEGER NOT NULL,
  net_birim_fiyat_kr INTEGER NOT NULL,
  net_tutar_kr       INTEGER NOT NULL,
  vergi_kr           INTEGER NOT NULL,
  kampanyali         INTEGER NOT NULL DEFAULT 0 CHECK (kampanyali IN (0,1)),
  fiyat_elle         INTEGER NOT NULL DEFAULT 0 CHECK (fiyat_elle IN (0,1)),  -- 1 = priced by a representative
  sec                INTEGER NOT NULL DEFAULT 0 CHECK (sec IN (0,1)),
  aciklama           TEXT NOT NULL DEFAULT '',
  veren_id           INTEGER NOT NULL REFERENCES kullanici(id),
  veren_istasyon_id  INTEGER REFERENCES is_istasyonu(id),
  eklenme            TEXT NOT NULL,                  -- VERILISTARIHI
  degisme            TEXT NOT NULL,                  -- TARIH
  UNIQUE (cari_id, stok_id)
);

CREATE TABLE sepet_silinen (                         -- log of deleted basket lines
  id           INTEGER PRIMARY KEY,
  cari_id      INTEGER NOT NULL,
  sepet_sirano INTEGER NOT NULL,
  stok_id      INTEGER NOT NULL,
  miktar       INTEGER NOT NULL,
  notu         TEXT NOT NULL,                        -- aciklamam, or 'Hepsini Sil'
  kullanici_id INTEGER NOT NULL,
  zaman        TEXT NOT NULL
);
CREATE INDEX sepet_silinen_cari ON sepet_silinen(cari_id, zaman);

CREATE TABLE teslim_tipi (id INTEGER PRIMARY KEY, adi TEXT NOT NULL, sira INTEGER NOT NULL,
                          aktif INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1)));
CREATE TABLE kargo_turu  (id INTEGER PRIMARY KEY, adi TEXT NOT NULL, sira INTEGER NOT NULL,
                          aktif INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1)));
CREATE TABLE kargo_firma (
  id            INTEGER PRIMARY KEY,
  kargo_turu_id INTEGER NOT NULL REFERENCES kargo_turu(id),
  adi           TEXT NOT NULL,
  uyari         TEXT NOT NULL DEFAULT '',
  telefon       TEXT NOT NULL DEFAULT '',
  sira          INTEGER NOT NULL,
  aktif         INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1)),
  UNIQUE (kargo_turu_id, adi)
);
CREATE INDEX kargo_firma_tur ON kargo_firma(kargo_turu_id, sira);

CREATE TABLE siparis (                               -- order
  id                INTEGER PRIMARY KEY,             -- IDNO, SIPARISNO
  cari_id           INTEGER NOT NULL REFERENCES cari(id),
  tarih             TEXT NOT NULL,                   -- moment saved
  durum             INTEGER NOT NULL CHECK (durum BETWEEN 1 AND 8),
  durum_tarihi      TEXT NOT NULL,
  sevk_tarihi       TEXT,                            -- set on entering state 6
  teslim_tipi_id    INTEGER NOT NULL REFERENCES teslim_tipi(id),
  kargo_turu_id     INTEGER NOT NULL REFERENCES kargo_turu(id),
  kargo_firma_id    INTEGER NOT NULL REFERENCES kargo_firma(id),
  aciklama          TEXT NOT NULL DEFAULT '',        -- customer's message: VERENINNOTU, SizinMesaj
  alan_notu         TEXT NOT NULL DEFAULT '',        -- staff's note: ALANNOTU, BizimMesaj
  satici_notu       TEXT NOT NULL DEFAULT '',        -- representative's note: SATICINOTU, SaticiNotu
  veren_id          INTEGER NOT NULL REFERENCES kullanici(id),
  veren_istasyon_id INTEGER REFERENCES is_istasyonu(id),
  tutar_kr          INTEGER NOT NULL,                -- Σ lines
  indirim_tutar_kr  INTEGER NOT NULL,
  net_tutar_kr      INTEGER NOT NULL,
  vergi_kr          INTEGER NOT NULL
);
CREATE INDEX siparis_cari  ON siparis(cari_id, tarih);
CREATE INDEX siparis_durum ON siparis(durum, cari_id);
CREATE INDEX siparis_sevk  ON siparis(sevk_tarihi, cari_id) WHERE durum = 6;

CREATE TABLE siparis_satir (                         -- order line
  id                 INTEGER PRIMARY KEY,            -- STOKHAR_NO
  siparis_id         INTEGER NOT NULL REFERENCES siparis(id),
  cari_id            INTEGER NOT NULL REFERENCES cari(id),   -- copy of siparis.cari_id for the indexes
  sira               INTEGER NOT NULL,               -- position in the order
  sepet_sirano       INTEGER NOT NULL,               -- SIRANO: the basket line it came from
  stok_id            INTEGER NOT NULL REFERENCES stok(id),
  miktar             INTEGER NOT NULL CHECK (miktar >= 0),
  teslim_edilen      INTEGER NOT NULL DEFAULT 0 CHECK (teslim_edilen BETWEEN 0 AND miktar),
  birim_fiyat_kr     INTEGER NOT NULL,
  ilk_fiyat_kr       INTEGER NOT NULL,               -- ILKFIYAT
  indirim_oran       INTEGER NOT NULL,
  kdv_oran           INTEGER NOT NULL,
  tutar_kr           INTEGER NOT NULL,
  indirim_tutar_kr   INTEGER NOT NULL,
  net_birim_fiyat_kr INTEGER NOT NULL,
  net_tutar_kr       INTEGER NOT NULL,
  vergi_kr           INTEGER NOT NULL,
  kampanyali         INTEGER NOT NULL DEFAULT 0,
  aciklama           TEXT NOT NULL DEFAULT '',
  sepet_eklenme      TEXT NOT NULL,                  -- TARIH of the line (date put in the basket)
  UNIQUE (siparis_id, sira)
);
CREATE INDEX siparis_satir_stok ON siparis_satir(cari_id, stok_id, siparis_id);
CREATE INDEX siparis_satir_acik ON siparis_satir(cari_id, siparis_id, sira) WHERE miktar > teslim_edilen;
CREATE INDEX siparis_satir_acik_stok ON siparis_satir(stok_id) WHERE miktar > teslim_edilen;

CREATE TABLE sevk (                                  -- dispatch of part of an order line
  id               INTEGER PRIMARY KEY,
  siparis_satir_id INTEGER NOT NULL REFERENCES siparis_satir(id),
  miktar           INTEGER NOT NULL CHECK (miktar > 0),
  tarih            TEXT NOT NULL,
  irsaliye_no      TEXT NOT NULL DEFAULT ''
);
CREATE INDEX sevk_satir ON sevk(siparis_satir_id);

CREATE TABLE bakiye_islem (                          -- log of balance changes
  id               INTEGER PRIMARY KEY,
  siparis_satir_id INTEGER NOT NULL REFERENCES siparis_satir(id),
  islem            TEXT NOT NULL CHECK (islem IN ('SIL','MIKTAR','FIYAT')),
  eski_miktar      INTEGER NOT NULL, yeni_miktar INTEGER NOT NULL,
  eski_fiyat_kr    INTEGER NOT NULL, yeni_fiyat_kr INTEGER NOT NULL,
  eski_indirim     INTEGER NOT NULL, yeni_indirim  INTEGER NOT NULL,
  kullanici_id     INTEGER NOT NULL REFERENCES kullanici(id),
  zaman            TEXT NOT NULL
);
CREATE INDEX bakiye_islem_satir ON bakiye_islem(siparis_satir_id);

CREATE TABLE fatura (                                -- invoice
  id                INTEGER PRIMARY KEY,             -- IDNO of the statement row
  cari_id           INTEGER NOT NULL REFERENCES cari(id),
  evrak_no          TEXT NOT NULL UNIQUE,            -- EVRAKNO, EVRAK
  belge_no          TEXT NOT NULL DEFAULT '',        -- BELGENO (e-invoice serial)
  tip               INTEGER NOT NULL CHECK (tip IN (1,2)),  -- 1 Satış Faturası, 2 Satış İade Faturası
  tarih             TEXT NOT NULL,                   -- date
  saat              TEXT NOT NULL,                   -- 'HH:MM:SS'
  vade_gun          INTEGER NOT NULL,
  temsilci_id       INTEGER REFERENCES kullanici(id),-- SATICIADI
  irsaliye_no       TEXT NOT NULL DEFAULT '',
  irsaliye_tarihi   TEXT,
  irsaliye_tipi     INTEGER NOT NULL DEFAULT 0 CHECK (irsaliye_tipi IN (0,1,2)),
  siparis_id        INTEGER REFERENCES siparis(id),
  siparis_tipi      INTEGER NOT NULL DEFAULT 0 CHECK (siparis_tipi IN (0,1,2)),
  sube_no           INTEGER NOT NULL DEFAULT 1,
  toplam_kr         INTEGER NOT NULL,
  toplam_indirim_kr INTEGER NOT NULL,
  toplam_masraf_kr  INTEGER NOT NULL DEFAULT 0,
  matrah_kr         INTEGER NOT NULL,
  kdv_tutar_kr      INTEGER NOT NULL,
  kdv_dahil_kr      INTEGER NOT NULL,
  aciklama          TEXT NOT NULL DEFAULT ''
);
CREATE INDEX fatura_cari ON fatura(cari_id, tarih);

CREATE TABLE fatura_satir (                          -- invoice line
  id                 INTEGER PRIMARY KEY,
  fatura_id          INTEGER NOT NULL REFERENCES fatura(id) ON DELETE CASCADE,
  sira               INTEGER NOT NULL,
  stok_id            INTEGER NOT NULL REFERENCES stok(id),
  miktar             INTEGER NOT NULL,
  birim_fiyat_kr     INTEGER NOT NULL,
  tutar_kr           INTEGER NOT NULL,
  indirim1_oran      INTEGER NOT NULL DEFAULT 0,
  indirim2_oran      INTEGER NOT NULL DEFAULT 0,
  toplam_indirim_kr  INTEGER NOT NULL,
  masraf1_oran       INTEGER NOT NULL DEFAULT 0,
  masraf2_oran       INTEGER NOT NULL DEFAULT 0,
  toplam_masraf_kr   INTEGER NOT NULL DEFAULT 0,
  net_birim_fiyat_kr INTEGER NOT NULL,
  net_tutar_kr       INTEGER NOT NULL,
  kdv_oran           INTEGER NOT NULL,
  vergi_kr           INTEGER NOT NULL,
  aciklama           TEXT NOT NULL DEFAULT '',       -- SATIRACIKLMASI
  UNIQUE (fatura_id, sira)
);

CREATE TABLE tahsilat (                              -- collection (tur 1) or payment (tur 2) document
  id          INTEGER PRIMARY KEY,                   -- IDNO of the statement row
  cari_id     INTEGER NOT NULL REFERENCES cari(id),
  tur         INTEGER NOT NULL CHECK (tur IN (1,2)), -- 1 Tahsilat, 2 Tediye
  evrak_no    TEXT NOT NULL UNIQUE,
  tarih       TEXT NOT NULL,
  saat        TEXT NOT NULL,
  temsilci_id INTEGER REFERENCES kullanici(id),
  toplam_kr   INTEGER NOT NULL,
  aciklama    TEXT NOT NULL DEFAULT ''
);
CREATE INDEX tahsilat_cari ON tahsilat(cari_id, tarih);

CREATE TABLE tahsilat_kalem (                        -- item of a collection or payment
  id          INTEGER PRIMARY KEY,
  tahsilat_id INTEGER NOT NULL REFERENCES tahsilat(id) ON DELETE CASCADE,
  sira        INTEGER NOT NULL,
  cins        TEXT NOT NULL CHECK (cins IN ('Nakit','Çek','Senet','Kredi Kartı','Havale/EFT')),
  vade        TEXT NOT NULL,
  tutar_kr    INTEGER NOT NULL CHECK (tutar_kr > 0),
  ref         TEXT NOT NULL DEFAULT '',
  aciklama    TEXT NOT NULL DEFAULT '',
  UNIQUE (tahsilat_id, sira)
);

CREATE TABLE cari_hareket (                          -- statement movement
  id        INTEGER PRIMARY KEY,
  cari_id   INTEGER NOT NULL REFERENCES cari(id),
  tarih     TEXT NOT NULL,
  tur       INTEGER NOT NULL CHECK (tur BETWEEN 2 AND 7),   -- operations.md 1.5; 1 'Devir' is computed
  evrak_no  TEXT NOT NULL DEFAULT '',
  borc_kr   INTEGER NOT NULL DEFAULT 0 CHECK (borc_kr >= 0),
  alacak_kr INTEGER NOT NULL DEFAULT 0 CHECK (alacak_kr >= 0),
  kaynak_id INTEGER,                                 -- fatura.id (tur 3, 4) or tahsilat.id (tur 5, 6)
  vade      TEXT NOT NULL,                           -- due date: invoice date + vade_gun, else tarih
  aciklama  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX cari_hareket_cari  ON cari_hareket(cari_id, tarih, id);
CREATE UNIQUE INDEX cari_hareket_kaynak ON cari_hareket(tur, kaynak_id) WHERE kaynak_id IS NOT NULL;

CREATE TABLE duyuru (                                -- announcement = opening advert
  id        INTEGER PRIMARY KEY,                     -- FSiraNo, SIRANO
  sira      INTEGER NOT NULL,
  baslik    TEXT NOT NULL,
  arama     TEXT NOT NULL DEFAULT '',                -- '#KAMPANYA#', '#YENİ#' or a search text
  resim     BLOB,                                    -- JPEG, at most 512 KiB
  baslangic TEXT NOT NULL,
  bitis     TEXT,
  aktif     INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1))
);
CREATE INDEX duyuru_sira ON duyuru(aktif, sira, id);

CREATE TABLE banner (
  id        INTEGER PRIMARY KEY,
  gif       BLOB NOT NULL,                           -- GIF, at most 2 MiB
  aktif     INTEGER NOT NULL DEFAULT 0 CHECK (aktif IN (0,1)),
  yuklenme  TEXT NOT NULL
);
CREATE UNIQUE INDEX banner_tek_aktif ON banner(aktif) WHERE aktif = 1;

CREATE TABLE kayan_yazi (
  id        INTEGER PRIMARY KEY,
  metin     TEXT NOT NULL,                           -- simple HTML (operations.md KayanYaziGetir)
  sira      INTEGER NOT NULL,
  baslangic TEXT NOT NULL,
  bitis     TEXT,
  aktif     INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1))
);

CREATE TABLE belge (                                 -- downloadable document
  id        INTEGER PRIMARY KEY,                     -- SIRANO
  sira      INTEGER NOT NULL,
  aciklama  TEXT NOT NULL,                           -- ACIKLAMA
  dosya_adi TEXT NOT NULL CHECK (length(dosya_adi) BETWEEN 1 AND 120
                                 AND instr(dosya_adi, '/') = 0 AND instr(dosya_adi, '\') = 0
                                 AND instr(dosya_adi, ':') = 0 AND instr(dosya_adi, '..') = 0
                                 AND substr(dosya_adi, 1, 1) <> '.'),
  icerik    BLOB NOT NULL,                           -- at most 256 MiB
  boyut     INTEGER NOT NULL,
  sha256    BLOB NOT NULL,
  hedef     INTEGER NOT NULL DEFAULT 0 CHECK (hedef IN (0,1)),  -- 0 everybody, 1 representatives only
  aktif     INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0,1)),
  yuklenme  TEXT NOT NULL
);
CREATE INDEX belge_sira ON belge(aktif, sira, id);

CREATE TABLE surum (                                 -- published client version
  id           INTEGER PRIMARY KEY,
  surum        INTEGER NOT NULL UNIQUE,              -- version number (Version)
  kurulum      BLOB NOT NULL,                        -- setup program bytes (at most 512 MiB)
  boyut        INTEGER NOT NULL,
  sha256       BLOB NOT NULL,
  imza         BLOB NOT NULL CHECK (length(imza) = 64),   -- Ed25519 signature (operations.md DosyaIndir)
  yayinlandi   TEXT,                                 -- NULL: uploaded, not yet published
  geri_cekildi INTEGER NOT NULL DEFAULT 0 CHECK (geri_cekildi IN (0,1)),
  notlar       TEXT NOT NULL DEFAULT ''
);

CREATE TABLE mail_kutusu (                           -- outbox
  id            INTEGER PRIMARY KEY,
  olusturma     TEXT NOT NULL,
  tur           TEXT NOT NULL CHECK (tur IN ('YENI_KULLANICI','SIFRE_DEGISTIRME','ISTEK','GENEL')),
  kime          TEXT NOT NULL,                       -- setting mail_alici
  cevap_adresi  TEXT NOT NULL DEFAULT '',
  konu          TEXT NOT NULL,
  govde         TEXT NOT NULL,                       -- plain text, never a password
  kullanici_id  INTEGER REFERENCES kullanici(id),    -- NULL for anonymous requests
  cari_id       INTEGER REFERENCES cari(id),
  bilgisayar_id TEXT NOT NULL DEFAULT '',
  uzak_adres    TEXT NOT NULL,
  durum         INTEGER NOT NULL DEFAULT 0 CHECK (durum IN (0,1,2)),  -- 0 waiting, 1 sent, 2 given up
  deneme        INTEGER NOT NULL DEFAULT 0,
  son_hata      TEXT NOT NULL DEFAULT '',
  gonderilme    TEXT
);
CREATE INDEX mail_kutusu_bekleyen  ON mail_kutusu(id) WHERE durum = 0;
CREATE INDEX mail_kutusu_kullanici ON mail_kutusu(kullanici_id, olusturma);
CREATE INDEX mail_kutusu_istasyon  ON mail_kutusu(bilgisayar_id, olusturma);
CREATE INDEX mail_kutusu_adres     ON mail_kutusu(uzak_adres, olusturma);

CREATE TABLE istek (                                 -- new-user and password-change requests
  id                    INTEGER PRIMARY KEY,         -- 'İstek No' of the mail
  tur                   INTEGER NOT NULL CHECK (tur IN (1,2)),   -- 1 new user, 2 password change
  olusturma             TEXT NOT NULL,
  bilgisayar_id         TEXT NOT NULL DEFAULT '',
  uzak_adres            TEXT NOT NULL,
  kullanici_id          INTEGER REFERENCES kullanici(id),        -- tur 2: the session's user
  firma_adi TEXT NOT NULL, adres1 TEXT NOT NULL, adres2 TEXT NOT NULL, ilce TEXT NOT NULL,
  sehir TEXT NOT NULL, telefon TEXT NOT NULL, fax TEXT NOT NULL, vergi_dairesi TEXT NOT NULL,
  vergi_no TEXT NOT NULL, yetkili TEXT NOT NULL, kargo_ambar TEXT NOT NULL,
  istenen_kullanici_adi TEXT NOT NULL,
  eposta                TEXT NOT NULL,
  sifre_hash            TEXT NOT NULL DEFAULT '',    -- Argon2id of the requested password (upper-cased);
                                                     -- '' for a known user's new workstation
  mail_id               INTEGER REFERENCES mail_kutusu(id),
  durum                 INTEGER NOT NULL DEFAULT 0 CHECK (durum IN (0,1,2)),  -- open, approved, rejected
  islem_zamani          TEXT,
  islem_yapan           TEXT NOT NULL DEFAULT ''
);
CREATE INDEX istek_durum ON istek(durum, id);
CREATE INDEX istek_istasyon ON istek(bilgisayar_id, olusturma);
CREATE INDEX istek_kullanici ON istek(kullanici_id, olusturma);

CREATE TABLE kur (
  tarih      TEXT NOT NULL,
  doviz      TEXT NOT NULL CHECK (doviz IN ('USD','EUR')),
  alis_kur4  INTEGER NOT NULL,
  satis_kur4 INTEGER NOT NULL,
  PRIMARY KEY (tarih, doviz)
) WITHOUT ROWID;

INSERT INTO ayar (anahtar, deger) VALUES
  ('firma_adi', 'Zelvan Otomotiv Yedek Parça Dağıtım A.Ş.'),
  ('istemci_surumu', '15'),
  ('yeni_gun', '60'),
  ('sevk_gun', '7'),
  ('arama_limit', '1000'),
  ('mail_alici', 'b2b@zelvan.example'),
  ('istasyon_otomatik_kayit', '0'),
  ('oturum_bosta_saat', '12'),
  ('oturum_en_uzun_gun', '7'),
  ('yedek_al', '1');
