<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Application</name>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>vornik Zoruvor Help</source>
        <translation>vornik Zoruvor Hilfe</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. You can read it at %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um die Hilfe anzuzeigen. Sie finden sie unter %1</translation>
    </message>
    <message>
        <source>Bookmarks and Presets</source>
        <translation>Lesezeichen und Vorlagen</translation>
    </message>
    <message>
        <source>The bookmarks and colour presets could not be saved; the files keep what they held before.

%1</source>
        <translation>Die Lesezeichen und Farbvorlagen konnten nicht gespeichert werden; die Dateien behalten ihren bisherigen Inhalt.

%1</translation>
    </message>
</context>
<context>
    <name>BookmarkListView</name>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected bookmark "%1"?</source>
        <translation>Möchten Sie das ausgewählte Lesezeichen „%1“ wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>BookmarkOpenDialog</name>
    <message>
        <source>Load Bookmark</source>
        <translation>Lesezeichen laden</translation>
    </message>
</context>
<context>
    <name>BookmarkSaveDialog</name>
    <message>
        <source>Create Bookmark</source>
        <translation>Lesezeichen anlegen</translation>
    </message>
    <message>
        <source>Bookmark Name:</source>
        <translation>Name des Lesezeichens:</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>A bookmark named "%1" already exists. Are you sure you want to overwrite it?</source>
        <translation>Ein Lesezeichen namens „%1“ gibt es bereits. Möchten Sie es wirklich überschreiben?</translation>
    </message>
</context>
<context>
    <name>ColorInspector</name>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Color Gradient</source>
        <translation>Farbverlauf</translation>
    </message>
    <message>
        <source>Gradient Options</source>
        <translation>Verlaufsoptionen</translation>
    </message>
    <message>
        <source>Mirrored</source>
        <translation>Gespiegelt</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>Umgekehrt</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Versatz</translation>
    </message>
    <message>
        <source>Default Settings</source>
        <translation>Standardeinstellungen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Festlegen</translation>
    </message>
    <message>
        <source>Color Presets</source>
        <translation>Farbvorlagen</translation>
    </message>
    <message>
        <source>Load...</source>
        <translation>Laden...</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Preset Color Schemes</source>
        <translation>Vordefinierte Farbschemata</translation>
    </message>
    <message>
        <source>Are you sure you want to save the current color settings as default scheme?</source>
        <translation>Möchten Sie die aktuellen Farbeinstellungen wirklich als Standardschema speichern?</translation>
    </message>
</context>
<context>
    <name>ColorPresetOpenDialog</name>
    <message>
        <source>Load Preset</source>
        <translation>Vorlage laden</translation>
    </message>
    <message>
        <source>Default Presets</source>
        <translation>Standardvorlagen</translation>
    </message>
    <message>
        <source>Custom Presets</source>
        <translation>Eigene Vorlagen</translation>
    </message>
</context>
<context>
    <name>ColorPresetSaveDialog</name>
    <message>
        <source>Save Preset</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>Name der Vorlage:</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>A preset named "%1" already exists. Are you sure you want to overwrite it?</source>
        <translation>Eine Vorlage namens „%1“ gibt es bereits. Möchten Sie sie wirklich überschreiben?</translation>
    </message>
</context>
<context>
    <name>CreateAlbumDialog</name>
    <message>
        <source>Web Gallery</source>
        <translation>Web-Galerie</translation>
    </message>
</context>
<context>
    <name>CreateAlbumPage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>New album</source>
        <translation>Neues Album</translation>
    </message>
    <message>
        <source>Album name:</source>
        <translation>Albumname:</translation>
    </message>
    <message>
        <source>Albums cannot be created because no password is set for the album-creation account (setting "gallery/album_password").</source>
        <translation>Alben können nicht angelegt werden, weil für das Konto zum Anlegen von Alben kein Passwort eingestellt ist (Einstellung „gallery/album_password“).</translation>
    </message>
</context>
<context>
    <name>DocumentCommands</name>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>The document could not be read.</source>
        <translation>Das Dokument konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Open Document...</source>
        <translation>Dokument öffnen...</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Obsolete file format</source>
        <translation>Veraltetes Dateiformat</translation>
    </message>
    <message>
        <source>This is an obsolete vornik Zoruvor file format. Some fractal data cannot be saved with this file format. Save anyway?</source>
        <translation>Dies ist ein veraltetes Dateiformat von vornik Zoruvor. Einige Fraktaldaten können in diesem Format nicht gespeichert werden. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The document could not be saved.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Revert to Saved</source>
        <translation>Auf gespeicherte Version zurücksetzen</translation>
    </message>
    <message>
        <source>Do you want to revert the document "%1" to the last saved version?</source>
        <translation>Möchten Sie das Dokument „%1“ auf die zuletzt gespeicherte Version zurücksetzen?</translation>
    </message>
    <message>
        <source>Any changes made after the last save will be lost.</source>
        <translation>Alle Änderungen seit dem letzten Speichern gehen verloren.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>FrameProgressIndicator</name>
    <message>
        <source>Calculating the picture...</source>
        <translation>Das Bild wird berechnet...</translation>
    </message>
</context>
<context>
    <name>GalleryDialog</name>
    <message>
        <source>Web Gallery</source>
        <translation>Web-Galerie</translation>
    </message>
    <message>
        <source>Don't show this dialog again</source>
        <translation>Diesen Dialog nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Open Document...</source>
        <translation>Dokument öffnen...</translation>
    </message>
    <message>
        <source>Create Account...</source>
        <translation>Konto anlegen...</translation>
    </message>
    <message>
        <source>The document's address is not a web address.</source>
        <translation>Die Adresse des Dokuments ist keine Webadresse.</translation>
    </message>
    <message>
        <source>Download failed. Check internet connection</source>
        <translation>Download fehlgeschlagen. Prüfen Sie die Internetverbindung</translation>
    </message>
    <message>
        <source>The document is larger than %1 MB.</source>
        <translation>Das Dokument ist größer als %1 MB.</translation>
    </message>
    <message>
        <source>The gallery answered with the status %1.</source>
        <translation>Die Galerie antwortete mit dem Status %1.</translation>
    </message>
    <message>
        <source>The gallery did not send the document in time, or it was larger than %1 MB.</source>
        <translation>Die Galerie hat das Dokument nicht rechtzeitig gesendet, oder es war größer als %1 MB.</translation>
    </message>
    <message>
        <source>The gallery sent an empty document.</source>
        <translation>Die Galerie hat ein leeres Dokument gesendet.</translation>
    </message>
    <message>
        <source>The downloaded file is not a fractal document.</source>
        <translation>Die heruntergeladene Datei ist kein Fraktaldokument.</translation>
    </message>
    <message>
        <source>The document could not be downloaded.</source>
        <translation>Das Dokument konnte nicht heruntergeladen werden.</translation>
    </message>
    <message>
        <source>Can not connect to Web Gallery - An internet connection is required</source>
        <translation>Keine Verbindung zur Web-Galerie - eine Internetverbindung ist erforderlich</translation>
    </message>
    <message>
        <source>Check your Internet connection and try again.</source>
        <translation>Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>GuardedDevice</name>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>The file refused the data.</source>
        <translation>Die Datei hat die Daten nicht angenommen.</translation>
    </message>
</context>
<context>
    <name>ImageExportDialog</name>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Image Size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Calculation Depth</source>
        <translation>Rechentiefe</translation>
    </message>
    <message>
        <source>Detail Level</source>
        <translation>Detailstufe</translation>
    </message>
    <message>
        <source>Antialiasing</source>
        <translation>Kantenglättung</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
</context>
<context>
    <name>ImageFileWriter</name>
    <message>
        <source>There is no picture to save.</source>
        <translation>Es gibt kein Bild zum Speichern.</translation>
    </message>
    <message>
        <source>No file name was given.</source>
        <translation>Es wurde kein Dateiname angegeben.</translation>
    </message>
</context>
<context>
    <name>ImageInspector</name>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Image Format</source>
        <translation>Bildformat</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Calculation Depth</source>
        <translation>Rechentiefe</translation>
    </message>
    <message>
        <source>Detail Level</source>
        <translation>Detailstufe</translation>
    </message>
    <message>
        <source>Antialiasing</source>
        <translation>Kantenglättung</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Default Settings</source>
        <translation>Standardeinstellungen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Festlegen</translation>
    </message>
    <message>
        <source>Are you sure you want to store the current settings as the default settings?</source>
        <translation>Möchten Sie die aktuellen Einstellungen wirklich als Standardeinstellungen speichern?</translation>
    </message>
</context>
<context>
    <name>ImageOutput</name>
    <message>
        <source>PNG Image</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>JPEG Image</source>
        <translation>JPEG-Bild</translation>
    </message>
    <message>
        <source>TIFF Image</source>
        <translation>TIFF-Bild</translation>
    </message>
    <message>
        <source>Windows Bitmap Image</source>
        <translation>Windows-Bitmap-Bild</translation>
    </message>
    <message>
        <source>PPM - Portable Pixelmap</source>
        <translation>PPM - Portable Pixmap</translation>
    </message>
    <message>
        <source>No image format can be written on this system.</source>
        <translation>Auf diesem System kann kein Bildformat geschrieben werden.</translation>
    </message>
    <message>
        <source>zoruvor</source>
        <translation>zoruvor</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>A file named "%1" already exists. Do you want to replace it?</source>
        <translation>Eine Datei namens „%1“ gibt es bereits. Möchten Sie sie ersetzen?</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>Die Datei konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Image Creation</source>
        <translation>Bilderstellung</translation>
    </message>
    <message>
        <source>Generating image...</source>
        <translation>Bild wird erzeugt...</translation>
    </message>
    <message>
        <source>Print Progress</source>
        <translation>Druckfortschritt</translation>
    </message>
    <message>
        <source>Preparing to print...</source>
        <translation>Druck wird vorbereitet...</translation>
    </message>
    <message>
        <source>The page could not be printed.</source>
        <translation>Die Seite konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>Not enough memory to perform operation.</source>
        <translation>Nicht genug Speicher für diesen Vorgang.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>No file name was given.</source>
        <translation>Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Saving image...</source>
        <translation>Bild wird gespeichert...</translation>
    </message>
</context>
<context>
    <name>ImageProcessor</name>
    <message>
        <source>The picture is empty.</source>
        <translation>Das Bild ist leer.</translation>
    </message>
    <message>
        <source>The picture is too large.</source>
        <translation>Das Bild ist zu groß.</translation>
    </message>
    <message>
        <source>The picture cannot be read.</source>
        <translation>Das Bild kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The data is not a JPEG, PNG or GIF picture.</source>
        <translation>Die Daten sind kein JPEG-, PNG- oder GIF-Bild.</translation>
    </message>
    <message>
        <source>The picture has no valid size.</source>
        <translation>Das Bild hat keine gültige Größe.</translation>
    </message>
    <message>
        <source>The picture's size %1 x %2 is too large.</source>
        <translation>Die Bildgröße %1 x %2 ist zu groß.</translation>
    </message>
    <message>
        <source>The picture is damaged: %1</source>
        <translation>Das Bild ist beschädigt: %1</translation>
    </message>
    <message>
        <source>The picture declares a size that is too large.</source>
        <translation>Das Bild gibt eine zu große Größe an.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Visit Web Gallery</source>
        <translation>Web-Galerie besuchen</translation>
    </message>
    <message>
        <source>No web browser could be started. The web gallery is at %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden. Die Web-Galerie finden Sie unter %1</translation>
    </message>
</context>
<context>
    <name>ObjectLoader</name>
    <message>
        <source>Download failed. Check internet connection</source>
        <translation>Download fehlgeschlagen. Prüfen Sie die Internetverbindung</translation>
    </message>
    <message>
        <source>Error: %1 status: %2</source>
        <translation>Fehler: %1 Status: %2</translation>
    </message>
    <message>
        <source>The thumbnail is larger than %1 bytes.</source>
        <translation>Das Vorschaubild ist größer als %1 Bytes.</translation>
    </message>
    <message>
        <source>No picture in the answer.</source>
        <translation>Kein Bild in der Antwort.</translation>
    </message>
</context>
<context>
    <name>ParameterInspector</name>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Zoruvor Type</source>
        <translation>Zoruvor-Typ</translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation>Mandelbrot</translation>
    </message>
    <message>
        <source>Julia</source>
        <translation>Julia</translation>
    </message>
    <message>
        <source>Julia Parameters</source>
        <translation>Julia-Parameter</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Zoom Factor</source>
        <translation>Zoomfaktor</translation>
    </message>
    <message>
        <source>Rotation Angle</source>
        <translation>Drehwinkel</translation>
    </message>
    <message>
        <source>Default Settings</source>
        <translation>Standardeinstellungen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Load...</source>
        <translation>Laden...</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
</context>
<context>
    <name>PhotoFormats</name>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>320 x 240</source>
        <translation>320 x 240</translation>
    </message>
    <message>
        <source>640 x 480</source>
        <translation>640 x 480</translation>
    </message>
    <message>
        <source>800 x 600</source>
        <translation>800 x 600</translation>
    </message>
    <message>
        <source>1024 x 768</source>
        <translation>1024 x 768</translation>
    </message>
    <message>
        <source>1152 x 864</source>
        <translation>1152 x 864</translation>
    </message>
    <message>
        <source>1280 x 1024</source>
        <translation>1280 x 1024</translation>
    </message>
    <message>
        <source>1600 x 1200</source>
        <translation>1600 x 1200</translation>
    </message>
    <message>
        <source>Film and Video</source>
        <translation>Film und Video</translation>
    </message>
    <message>
        <source>720 x 480 (NTSC DV)</source>
        <translation>720 x 480 (NTSC DV)</translation>
    </message>
    <message>
        <source>720 x 486 (NTSC D1)</source>
        <translation>720 x 486 (NTSC D1)</translation>
    </message>
    <message>
        <source>720 x 576 (PAL D1/DV)</source>
        <translation>720 x 576 (PAL D1/DV)</translation>
    </message>
    <message>
        <source>1280 x 720 (HDV/HDTV 720p)</source>
        <translation>1280 x 720 (HDV/HDTV 720p)</translation>
    </message>
    <message>
        <source>1440 x 1080 (HDV 1080p)</source>
        <translation>1440 x 1080 (HDV 1080p)</translation>
    </message>
    <message>
        <source>1828 x 1332 (Cineon Half)</source>
        <translation>1828 x 1332 (Cineon Half)</translation>
    </message>
    <message>
        <source>1920 x 1080 (HDTV 1080p)</source>
        <translation>1920 x 1080 (HDTV 1080p)</translation>
    </message>
    <message>
        <source>2048 x 1556 (Film 2K)</source>
        <translation>2048 x 1556 (Film 2K)</translation>
    </message>
    <message>
        <source>3656 x 2664 (Cineon Full)</source>
        <translation>3656 x 2664 (Cineon Full)</translation>
    </message>
    <message>
        <source>4096 x 3112 (Film 4K)</source>
        <translation>4096 x 3112 (Film 4K)</translation>
    </message>
    <message>
        <source>Photography</source>
        <translation>Fotografie</translation>
    </message>
    <message>
        <source>3½"×4½" (9×12cm)</source>
        <translation>3½"×4½" (9×12cm)</translation>
    </message>
    <message>
        <source>3½"×5¼" (9×13cm)</source>
        <translation>3½"×5¼" (9×13cm)</translation>
    </message>
    <message>
        <source>4"×5,33" (10×13cm)</source>
        <translation>4"×5,33" (10×13cm)</translation>
    </message>
    <message>
        <source>4"×6" (10×15cm)</source>
        <translation>4"×6" (10×15cm)</translation>
    </message>
    <message>
        <source>5"×7" (13×18cm)</source>
        <translation>5"×7" (13×18cm)</translation>
    </message>
    <message>
        <source>5"×7½" (13×19cm)</source>
        <translation>5"×7½" (13×19cm)</translation>
    </message>
    <message>
        <source>6"×8" (15×20cm)</source>
        <translation>6"×8" (15×20cm)</translation>
    </message>
    <message>
        <source>8"×10" (20×25cm)</source>
        <translation>8"×10" (20×25cm)</translation>
    </message>
    <message>
        <source>8"×12" (20×30cm)</source>
        <translation>8"×12" (20×30cm)</translation>
    </message>
    <message>
        <source>10"×12" (25×30cm)</source>
        <translation>10"×12" (25×30cm)</translation>
    </message>
    <message>
        <source>12"×18" (30×45cm)</source>
        <translation>12"×18" (30×45cm)</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>403 x 403 (Timeline Preview)</source>
        <translation>403 x 403 (Chronik-Vorschau)</translation>
    </message>
    <message>
        <source>843 x 403 (Highlighted Post)</source>
        <translation>843 x 403 (Hervorgehobener Beitrag)</translation>
    </message>
    <message>
        <source>851 x 315 (Cover Photo)</source>
        <translation>851 x 315 (Titelbild)</translation>
    </message>
    <message>
        <source>960 x 720 (Photo - Lightbox)</source>
        <translation>960 x 720 (Foto - Lightbox)</translation>
    </message>
    <message>
        <source>2048 x 2048 (Photo - Maximum Size)</source>
        <translation>2048 x 2048 (Foto - Maximalgröße)</translation>
    </message>
</context>
<context>
    <name>PrefAccount</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Web Gallery</source>
        <translation>Web-Galerie</translation>
    </message>
    <message>
        <source>To get started, fill out the following information:</source>
        <translation>Füllen Sie zu Beginn die folgenden Angaben aus:</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Erforderlich</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>VERIFY_STATUS</source>
        <translation>VERIFY_STATUS</translation>
    </message>
    <message>
        <source>Delete the selected account</source>
        <translation>Das ausgewählte Konto löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Create user account</source>
        <translation>Benutzerkonto anlegen</translation>
    </message>
    <message>
        <source>New Account...</source>
        <translation>Neues Konto...</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>Account information.</source>
        <translation>Kontoinformationen.</translation>
    </message>
    <message>
        <source>Account verified.</source>
        <translation>Konto geprüft.</translation>
    </message>
    <message>
        <source>Unable to verify account name and password.</source>
        <translation>Kontoname und Passwort konnten nicht geprüft werden.</translation>
    </message>
    <message>
        <source>The password could not be stored in the keyring.</source>
        <translation>Das Passwort konnte nicht im Schlüsselbund gespeichert werden.</translation>
    </message>
    <message>
        <source>No keyring (Secret Service) is available. Type the password each time you share an image.</source>
        <translation>Es ist kein Schlüsselbund (Secret Service) verfügbar. Geben Sie das Passwort bei jedem Teilen eines Bildes ein.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the account?</source>
        <translation>Möchten Sie das Konto wirklich löschen?</translation>
    </message>
    <message>
        <source>Deleting this account will remove its data from %1</source>
        <translation>Beim Löschen dieses Kontos werden seine Daten aus %1 entfernt</translation>
    </message>
</context>
<context>
    <name>PrefAppearance</name>
    <message>
        <source>Default Zoruvor Size:</source>
        <translation>Standardgröße:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Background Color:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <source>Default Color Preset:</source>
        <translation>Standard-Farbvorlage:</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Werkseinstellungen</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Appearance settings.</source>
        <translation>Einstellungen der Darstellung.</translation>
    </message>
    <message>
        <source>Factory Preset</source>
        <translation>Werkseinstellung</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the default color settings?</source>
        <translation>Möchten Sie die Standard-Farbeinstellungen wirklich wiederherstellen?</translation>
    </message>
    <message>
        <source>This cannot be undone.</source>
        <translation>Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
</context>
<context>
    <name>PrefGeneral</name>
    <message>
        <source>Save:</source>
        <translation>Speichern:</translation>
    </message>
    <message>
        <source>Ask to keep changes when closing</source>
        <translation>Beim Schließen fragen, ob Änderungen behalten werden sollen</translation>
    </message>
    <message>
        <source>User Interface in:</source>
        <translation>Benutzeroberfläche in:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>General settings.</source>
        <translation>Allgemeine Einstellungen.</translation>
    </message>
    <message>
        <source>User Interface</source>
        <translation>Benutzeroberfläche</translation>
    </message>
    <message>
        <source>Application Language Changed.</source>
        <translation>Die Sprache des Programms wurde geändert.</translation>
    </message>
    <message>
        <source>Restart required for settings to take effect.</source>
        <translation>Die Einstellungen werden nach einem Neustart wirksam.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
</context>
<context>
    <name>PresetListView</name>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the preset "%1"?</source>
        <translation>Möchten Sie die Vorlage „%1“ wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>An error has occurred.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>An unexpected and unrecoverable problem has occurred.</source>
        <translation>Ein unerwartetes, nicht behebbares Problem ist aufgetreten.</translation>
    </message>
    <message>
        <source> You may need to re-install the application</source>
        <translation> Möglicherweise müssen Sie das Programm neu installieren</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Rename Bookmark</source>
        <translation>Lesezeichen umbenennen</translation>
    </message>
    <message>
        <source>Rename Preset</source>
        <translation>Vorlage umbenennen</translation>
    </message>
    <message>
        <source>A bookmark named "%1" already exists. Are you sure you want to overwrite it?</source>
        <translation>Ein Lesezeichen namens „%1“ gibt es bereits. Möchten Sie es wirklich überschreiben?</translation>
    </message>
    <message>
        <source>A preset named "%1" already exists. Are you sure you want to overwrite it?</source>
        <translation>Eine Vorlage namens „%1“ gibt es bereits. Möchten Sie sie wirklich überschreiben?</translation>
    </message>
</context>
<context>
    <name>SpiralumMainWindow</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Julia Preview</source>
        <translation>Julia-Vorschau</translation>
    </message>
</context>
<context>
    <name>StatusBarWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>Schritt zurück</translation>
    </message>
    <message>
        <source>Reset Position</source>
        <translation>Position zurücksetzen</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>Schritt vor</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Copy Image to Clipboard</source>
        <translation>Bild in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Export As Image</source>
        <translation>Als Bild exportieren</translation>
    </message>
    <message>
        <source>Share Image</source>
        <translation>Bild teilen</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Load Bookmark</source>
        <translation>Lesezeichen laden</translation>
    </message>
    <message>
        <source>Create Bookmark</source>
        <translation>Lesezeichen anlegen</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Change Zoruvor Type</source>
        <translation>Zoruvor-Typ ändern</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>Formel</translation>
    </message>
    <message>
        <source>Load Color Preset...</source>
        <translation>Farbvorlage laden...</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
</context>
<context>
    <name>TutorialDialog</name>
    <message>
        <source>Quick Start Tutorial</source>
        <translation>Schnellstart-Anleitung</translation>
    </message>
    <message>
        <source>Don't show this dialog again</source>
        <translation>Diesen Dialog nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>:/tutorial/en/page%1.html</source>
        <translation>:/tutorial/en/page%1.html</translation>
    </message>
</context>
<context>
    <name>UploadFinishedPage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Upload Media...</source>
        <translation>Medien hochladen...</translation>
    </message>
    <message>
        <source>Upload successful.</source>
        <translation>Hochladen erfolgreich.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Upload Failed.</source>
        <translation>Hochladen fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>UploadWizard</name>
    <message>
        <source>Web Gallery</source>
        <translation>Web-Galerie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>WebLocationPage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Meta-Information</source>
        <translation>Metadaten</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation>Stichwörter:</translation>
    </message>
    <message>
        <source>zoruvor</source>
        <translation>zoruvor</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source>New album</source>
        <translation>Neues Album</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>WebLoginPage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Please enter your username and password:</source>
        <translation>Bitte geben Sie Ihren Benutzernamen und Ihr Passwort ein:</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Erforderlich</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Save login information</source>
        <translation>Anmeldedaten speichern</translation>
    </message>
    <message>
        <source>Create Account...</source>
        <translation>Konto anlegen...</translation>
    </message>
    <message>
        <source>STATUS_MESSAGE</source>
        <translation>STATUS_MESSAGE</translation>
    </message>
    <message>
        <source>Authentication failed</source>
        <translation>Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Authentication failed because either your username or password was incorrect.</source>
        <translation>Die Anmeldung ist fehlgeschlagen, weil Benutzername oder Passwort falsch waren.</translation>
    </message>
    <message>
        <source>Internet Sharing is not available, because you do not currently have an active Internet connection.</source>
        <translation>Das Teilen im Internet ist nicht verfügbar, weil Sie zurzeit keine aktive Internetverbindung haben.</translation>
    </message>
</context>
<context>
    <name>ZoruvorMenuBar</name>
    <message>
        <source>New...</source>
        <translation>Neu...</translation>
    </message>
    <message>
        <source>New from Web Gallery...</source>
        <translation>Neu aus der Web-Galerie...</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Revert to Saved</source>
        <translation>Auf gespeicherte Version zurücksetzen</translation>
    </message>
    <message>
        <source>Page Setup...</source>
        <translation>Seite einrichten...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Save as Image...</source>
        <translation>Als Bild speichern...</translation>
    </message>
    <message>
        <source>Export as Image...</source>
        <translation>Als Bild exportieren...</translation>
    </message>
    <message>
        <source>Share Image...</source>
        <translation>Bild teilen...</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Widerrufen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Reset Position</source>
        <translation>Position zurücksetzen</translation>
    </message>
    <message>
        <source>Copy Image to Clipboard</source>
        <translation>Bild in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Zoruvor Type...</source>
        <translation>Zoruvor-Typ...</translation>
    </message>
    <message>
        <source>Color Gradient...</source>
        <translation>Farbverlauf...</translation>
    </message>
    <message>
        <source>Load Bookmark...</source>
        <translation>Lesezeichen laden...</translation>
    </message>
    <message>
        <source>Create Bookmark...</source>
        <translation>Lesezeichen anlegen...</translation>
    </message>
    <message>
        <source>Load Color Preset...</source>
        <translation>Farbvorlage laden...</translation>
    </message>
    <message>
        <source>Save Color Preset...</source>
        <translation>Farbvorlage speichern...</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Julia Preview</source>
        <translation>Julia-Vorschau</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Quick Start Tutorial...</source>
        <translation>Schnellstart-Anleitung...</translation>
    </message>
    <message>
        <source>Examples...</source>
        <translation>Beispiele...</translation>
    </message>
    <message>
        <source>Visit Web Gallery...</source>
        <translation>Web-Galerie besuchen...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Recent Documents</source>
        <translation>Zuletzt benutzte Dokumente</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Leave Full Screen</source>
        <translation>Vollbild beenden</translation>
    </message>
</context>
<context>
    <name>ZoruvorModel</name>
    <message>
        <source>No device to write the document to.</source>
        <translation>Kein Gerät, auf das das Dokument geschrieben werden kann.</translation>
    </message>
    <message>
        <source>The document cannot be written.</source>
        <translation>Das Dokument kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>No document to read.</source>
        <translation>Kein Dokument zum Lesen.</translation>
    </message>
    <message>
        <source>The document cannot be read.</source>
        <translation>Das Dokument kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file is too large to be a document.</source>
        <translation>Die Datei ist zu groß für ein Dokument.</translation>
    </message>
    <message>
        <source>The file is not a fractal document.</source>
        <translation>Die Datei ist kein Fraktaldokument.</translation>
    </message>
    <message>
        <source>The document is damaged or incomplete.</source>
        <translation>Das Dokument ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The document holds values that are not numbers.</source>
        <translation>Das Dokument enthält Werte, die keine Zahlen sind.</translation>
    </message>
    <message>
        <source>The document's image size %1 x %2 is out of range.</source>
        <translation>Die Bildgröße %1 x %2 des Dokuments liegt außerhalb des zulässigen Bereichs.</translation>
    </message>
    <message>
        <source>The document has the format version %1, which this version of the program cannot read.</source>
        <translation>Das Dokument hat die Formatversion %1, die diese Version des Programms nicht lesen kann.</translation>
    </message>
</context>
<context>
    <name>ZoruvorSettings</name>
    <message>
        <source>The file “%1” could not be read (%2).</source>
        <translation>Die Datei „%1“ konnte nicht gelesen werden (%2).</translation>
    </message>
    <message>
        <source>Changes to the bookmarks made in this session will not be kept.</source>
        <translation>Änderungen an den Lesezeichen in dieser Sitzung werden nicht behalten.</translation>
    </message>
    <message>
        <source>It is left as it is; if you change the bookmarks in this session, the changed bookmarks replace it.</source>
        <translation>Sie bleibt, wie sie ist; wenn Sie die Lesezeichen in dieser Sitzung ändern, ersetzen die geänderten Lesezeichen sie.</translation>
    </message>
    <message>
        <source>Changes to your colour presets made in this session will not be kept.</source>
        <translation>Änderungen an Ihren Farbvorlagen in dieser Sitzung werden nicht behalten.</translation>
    </message>
    <message>
        <source>It is left as it is; if you change your colour presets in this session, the changed presets replace it.</source>
        <translation>Sie bleibt, wie sie ist; wenn Sie Ihre Farbvorlagen in dieser Sitzung ändern, ersetzen die geänderten Vorlagen sie.</translation>
    </message>
</context>
<context>
    <name>ZoruvorTypeDialog</name>
    <message>
        <source>Zoruvor Type</source>
        <translation>Zoruvor-Typ</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>Formel</translation>
    </message>
    <message>
        <source>Exponent:</source>
        <translation>Exponent:</translation>
    </message>
    <message>
        <source>Fast integer math</source>
        <translation>Schnelle Ganzzahlarithmetik</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation>Mandelbrot</translation>
    </message>
    <message>
        <source>Julia</source>
        <translation>Julia</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
</context>
<context>
    <name>orq::QtSingleApplication</name>
    <message>
        <source>No Recent Documents</source>
        <translation>Keine zuletzt benutzten Dokumente</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Menü leeren</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>You are using %1 %2. New versions are announced on the vornik web site.</source>
        <translation>Sie verwenden %1 %2. Neue Versionen werden auf der Website von vornik angekündigt.</translation>
    </message>
    <message>
        <source>Too Many Documents</source>
        <translation>Zu viele Dokumente</translation>
    </message>
    <message>
        <source>%1 documents were asked to be opened at once; the first %2 were opened. These %3 were not opened: %4</source>
        <translation>Es sollten %1 Dokumente auf einmal geöffnet werden; die ersten %2 wurden geöffnet. Diese %3 wurden nicht geöffnet: %4</translation>
    </message>
</context>
<context>
    <name>ulk::AboutDialog</name>
    <message>
        <source>Acknowledgements</source>
        <translation>Danksagungen</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright &amp;copy; %1 vornik. All rights reserved.</source>
        <translation>Copyright &amp;copy; %1 vornik. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>ulk::EulaDialog</name>
    <message>
        <source>License Agreement</source>
        <translation>Lizenzvereinbarung</translation>
    </message>
    <message>
        <source>The license agreement of %1.</source>
        <translation>Die Lizenzvereinbarung von %1.</translation>
    </message>
    <message>
        <source>Please read the license agreement of %1. To use the program, you have to accept it.</source>
        <translation>Bitte lesen Sie die Lizenzvereinbarung von %1. Um das Programm zu benutzen, müssen Sie sie annehmen.</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>The license text could not be read.</source>
        <translation>Der Lizenztext konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>ulk::FileUtils</name>
    <message>
        <source>Do you want to save the changes you made in the document "%1"?</source>
        <translation>Möchten Sie die Änderungen am Dokument „%1“ speichern?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don't save them.</source>
        <translation>Ihre Änderungen gehen verloren, wenn Sie sie nicht speichern.</translation>
    </message>
</context>
<context>
    <name>ulk::MenuBar</name>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Neues Fenster</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>%1 Hilfe</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <source>Subscribe to Newsletter...</source>
        <translation>Newsletter abonnieren...</translation>
    </message>
    <message>
        <source>vornik on the Web</source>
        <translation>vornik im Web</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
</context>
<context>
    <name>ulk::SubscriptionDialog</name>
    <message>
        <source>Newsletter</source>
        <translation>Newsletter</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Subscribe to the vornik newsletter to hear about new versions of %1 and our other programs. The sign-up page opens in your web browser.</source>
        <translation>Abonnieren Sie den Newsletter von vornik, um von neuen Versionen von %1 und unseren anderen Programmen zu erfahren. Die Anmeldeseite öffnet sich in Ihrem Webbrowser.</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonnieren</translation>
    </message>
    <message>
        <source>E-mail address:</source>
        <translation>E-Mail-Adresse:</translation>
    </message>
</context>
<context>
    <name>ulk::UpdatePreferencePage</name>
    <message>
        <source>Check for updates when the program starts</source>
        <translation>Beim Programmstart nach Updates suchen</translation>
    </message>
    <message>
        <source>You are using version %1.</source>
        <translation>Sie verwenden Version %1.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
</context>
</TS>