<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sk" sourcelanguage="en">
<context>
    <name>Dialog</name>
    <message>
        <source>Trenivo</source>
        <comment>Trenivo</comment>
        <translation>Trenivo</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Tréning</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>Poradie</translation>
    </message>
    <message>
        <source>Training words are selected abecedarian</source>
        <translation>Slová na tréning sa vyberajú podľa abecedy</translation>
    </message>
    <message>
        <source>abecedarian</source>
        <translation>abecedne</translation>
    </message>
    <message>
        <source>Training words are selected randomly</source>
        <translation>Slová na tréning sa vyberajú náhodne</translation>
    </message>
    <message>
        <source>randomly</source>
        <translation>náhodne</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Štatistika</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Výsledok</translation>
    </message>
    <message>
        <source>Correct:</source>
        <translation>Správne:</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>Incorrect:</source>
        <translation>Nesprávne:</translation>
    </message>
    <message>
        <source>Sum:</source>
        <translation>Spolu:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Smer</translation>
    </message>
    <message>
        <source>Training from English to Slovak</source>
        <translation>Tréning z angličtiny do slovenčiny</translation>
    </message>
    <message>
        <source>en -&gt; sk</source>
        <translation>en -&gt; sk</translation>
    </message>
    <message>
        <source>Training from Slovak to English</source>
        <translation>Tréning zo slovenčiny do angličtiny</translation>
    </message>
    <message>
        <source>sk -&gt; en</source>
        <translation>sk -&gt; en</translation>
    </message>
    <message>
        <source>Area displayed word</source>
        <translation>Tu sa zobrazuje slovo</translation>
    </message>
    <message>
        <source>Press -&gt; button</source>
        <translation>Stlačte tlačidlo -&gt;</translation>
    </message>
    <message>
        <source>Reset statistics</source>
        <translation>Vynulovať štatistiku</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Vynulovať</translation>
    </message>
    <message>
        <source>Play viewed word</source>
        <translation>Prehrať zobrazené slovo</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Hrať</translation>
    </message>
    <message>
        <source>Go to next word</source>
        <translation>Ďalšie slovo</translation>
    </message>
    <message>
        <source>-&gt;</source>
        <translation>-&gt;</translation>
    </message>
    <message>
        <source>Write translation</source>
        <translation>Napíšte preklad</translation>
    </message>
    <message>
        <source>Check Word Corection</source>
        <translation>Skontrolovať správnosť slova</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Overiť</translation>
    </message>
    <message>
        <source>Add words</source>
        <translation>Pridať slová</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategória</translation>
    </message>
    <message>
        <source>Dictionary</source>
        <translation>Slovník</translation>
    </message>
    <message>
        <source>Grammer</source>
        <translation>Gramatika</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Zvuk</translation>
    </message>
    <message>
        <source>no selection</source>
        <translation>nie je vybraté</translation>
    </message>
    <message>
        <source>Delete selected sound in dictioanry</source>
        <translation>Zrušiť priradenie zvuku k vybranému slovu (súbor zostane)</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Play selected sound of word</source>
        <translation>Prehrať zvuk vybraného slova</translation>
    </message>
    <message>
        <source>Select word in dictionary and add wav file to dictionary</source>
        <translation>Vyberte slovo v slovníku a pridajte k nemu súbor WAV</translation>
    </message>
    <message>
        <source>Select sound</source>
        <translation>Vybrať zvuk</translation>
    </message>
    <message>
        <source>Make download English pronunciation and Slovak translation</source>
        <translation>Stiahnuť anglickú výslovnosť a slovenský preklad</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Stiahnuť</translation>
    </message>
    <message>
        <source>Play all words in dictionary from selected row</source>
        <translation>Prehrať všetky slová slovníka od vybraného riadka</translation>
    </message>
    <message>
        <source>Start play all</source>
        <translation>Prehrať všetko</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Hľadať</translation>
    </message>
    <message>
        <source>Search for word in dictionary</source>
        <translation>Hľadať slovo v slovníku</translation>
    </message>
    <message>
        <source>Delete row in dictinary</source>
        <translation>Odstrániť riadok zo slovníka</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Zmazať</translation>
    </message>
    <message>
        <source>Add row to dictionary</source>
        <translation>Pridať riadok do slovníka</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Pridať</translation>
    </message>
    <message>
        <source>Save dictionary</source>
        <translation>Uložiť slovník</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložiť</translation>
    </message>
    <message>
        <source>Training words are selected when they are due for review</source>
        <translation>Slová na tréning sa vyberajú, keď sú na opakovanie</translation>
    </message>
    <message>
        <source>due</source>
        <translation>na opakovanie</translation>
    </message>
    <message>
        <source>Progress (Ctrl+P)</source>
        <translation>Pokrok (Ctrl+P)</translation>
    </message>
    <message>
        <source>Show what the drill remembers of the words</source>
        <translation>Ukáže, čo si tréning pamätá o slovách</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Pokrok</translation>
    </message>
</context>
<context>
    <name>DowDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation>Použiť proxy server</translation>
    </message>
    <message>
        <source>Proxy:</source>
        <translation>Proxy:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Heslo:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Účet:</translation>
    </message>
    <message>
        <source>proxy.example.net</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zavrieť</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Stiahnuť</translation>
    </message>
</context>
<context>
    <name>ExactPathReply</name>
    <message>
        <source>Operation canceled</source>
        <translation>Operácia bola zrušená</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Server %1 sa nenašiel</translation>
    </message>
    <message>
        <source>Invalid response header</source>
        <translation>Neplatná hlavička odpovede</translation>
    </message>
    <message>
        <source>Invalid chunked body</source>
        <translation>Neplatné telo odpovede po častiach</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Spojenie bolo ukončené</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Spojenie bolo odmietnuté</translation>
    </message>
    <message>
        <source>Socket operation timed out</source>
        <translation>Čas spojenia vypršal</translation>
    </message>
</context>
<context>
    <name>FileDrop</name>
    <message>
        <source>Drop a KVTML, Anki or CSV file here,
or use trenivo-words import.</source>
        <translation>Sem pustite súbor KVTML, Anki alebo CSV,
alebo použite trenivo-words import.</translation>
    </message>
    <message>
        <source>%1: not a file of a known kind (KVTML, Anki, CSV or TSV); nothing was imported</source>
        <translation>%1: súbor neznámeho druhu (známe sú KVTML, Anki, CSV a TSV); nič sa nenaimportovalo</translation>
    </message>
    <message>
        <source>%1: nothing was imported: %2</source>
        <translation>%1: nič sa nenaimportovalo: %2</translation>
    </message>
    <message>
        <source>%1: %2 rows added, %3 skipped, %4 sounds copied</source>
        <translation>%1: pridané riadky: %2, vynechané: %3, skopírované zvuky: %4</translation>
    </message>
    <message>
        <source>%1 problems:</source>
        <translation>Problémy (%1):</translation>
    </message>
    <message>
        <source>%1: nothing was imported: the list is written in %2, which cannot hold letters of its rows; choose utf8 beside Save and drop it again</source>
        <translation>%1: nič sa nenaimportovalo: zoznam sa zapisuje v kódovaní %2, ktoré nevie zapísať písmená jeho riadkov; vyberte utf8 vedľa tlačidla Uložiť a pustite súbor znova</translation>
    </message>
    <message>
        <source>%1 answers added to the history, %2 were there already</source>
        <translation>odpovede pridané do histórie: %1, už tam boli: %2</translation>
    </message>
    <message>
        <source>%1 grades made into reviews, %2 of words reviewed already</source>
        <translation>známky prevedené na opakovania: %1, pri slovách už opakovaných: %2</translation>
    </message>
    <message>
        <source>%1 answers or grades could not be read</source>
        <translation>nečitateľné odpovede alebo známky: %1</translation>
    </message>
    <message>
        <source>%1 grades between other languages left out</source>
        <translation>vynechané známky medzi inými jazykmi: %1</translation>
    </message>
    <message>
        <source>%1 grades left out: one file may add at most %2 made-up answers to the history</source>
        <translation>vynechané známky: %1 (jeden súbor smie do histórie pridať najviac %2 odvodených odpovedí)</translation>
    </message>
    <message>
        <source>the history could not be written: %1</source>
        <translation>históriu sa nepodarilo zapísať: %1</translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>No complete response header</source>
        <translation>Neúplná hlavička odpovede</translation>
    </message>
    <message>
        <source>Request aborted</source>
        <translation>Požiadavka bola prerušená</translation>
    </message>
    <message>
        <source>Response too large</source>
        <translation>Odpoveď je príliš veľká</translation>
    </message>
</context>
<context>
    <name>HttpWindow</name>
    <message>
        <source>Downloading ...</source>
        <translation>Sťahuje sa…</translation>
    </message>
    <message>
        <source>Download false!</source>
        <translation>Sťahovanie zlyhalo!</translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>There already exists a file called %1 in the current directory.</source>
        <translation>V aktuálnom priečinku už existuje súbor s názvom %1.</translation>
    </message>
    <message>
        <source>Unable to save the file %1: %2.</source>
        <translation>Súbor %1 sa nedá uložiť: %2.</translation>
    </message>
    <message>
        <source>Downlading wav file...</source>
        <translation>Sťahuje sa súbor WAV...</translation>
    </message>
    <message>
        <source>Finding wav file...</source>
        <translation>Hľadá sa súbor WAV...</translation>
    </message>
    <message>
        <source>Downloading %1.</source>
        <translation>Sťahuje sa %1.</translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation>Sťahovanie zlyhalo: %1.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Stiahnuť</translation>
    </message>
    <message>
        <source>Download canceled.</source>
        <translation>Sťahovanie bolo zrušené.</translation>
    </message>
    <message>
        <source>Using proxy %1</source>
        <translation>Používa sa proxy %1</translation>
    </message>
    <message>
        <source>Download wav file finished.</source>
        <translation>Súbor WAV je stiahnutý.</translation>
    </message>
    <message>
        <source>Found wav url.</source>
        <translation>Adresa súboru WAV sa našla.</translation>
    </message>
    <message>
        <source>word not found</source>
        <translation>slovo sa nenašlo</translation>
    </message>
    <message>
        <source>Finding new url.</source>
        <translation>Hľadá sa nová adresa.</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Progress</source>
        <translation>Pokrok</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavrieť</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nové</translation>
    </message>
    <message>
        <source>Learning</source>
        <translation>Učené</translation>
    </message>
    <message>
        <source>Young</source>
        <translation>Mladé</translation>
    </message>
    <message>
        <source>Mature</source>
        <translation>Zrelé</translation>
    </message>
    <message>
        <source>Recalled in the last 30 days: no reviews yet</source>
        <translation>Zapamätané za posledných 30 dní: zatiaľ žiadne opakovania</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Na opakovanie</translation>
    </message>
    <message>
        <source>today</source>
        <translation>dnes</translation>
    </message>
    <message>
        <source>Due in the next 30 days</source>
        <translation>Na opakovanie v najbližších 30 dňoch</translation>
    </message>
    <message>
        <source>right</source>
        <translation>správne</translation>
    </message>
    <message>
        <source>wrong</source>
        <translation>nesprávne</translation>
    </message>
    <message>
        <source>Answers in the last 90 days</source>
        <translation>Odpovede za posledných 90 dní</translation>
    </message>
    <message>
        <source>Recalled in the last 30 days: %1 % (reviews: %2)</source>
        <translation>Zapamätané za posledných 30 dní: %1 % (opakovaní: %2)</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>pred %1 dňami</translation>
    </message>
</context>
<context>
    <name>dictionary</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Áno</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nie</translation>
    </message>
    <message>
        <source>QFileDialog::getOpenFileNames()</source>
        <translation>Vybrať zvukový súbor</translation>
    </message>
    <message>
        <source>Sound File (*.wav);;All Files (*)</source>
        <translation>Zvukový súbor (*.wav);;Všetky súbory (*)</translation>
    </message>
    <message>
        <source>Sound selection</source>
        <translation>Výber zvuku</translation>
    </message>
    <message>
        <source>Select word item!</source>
        <translation>Vyberte slovo!</translation>
    </message>
    <message>
        <source>dictionary</source>
        <translation>Slovník</translation>
    </message>
    <message>
        <source>When the program was last closed, the list could not be saved. The table was kept in:
%1</source>
        <translation>Keď bol program naposledy zatvorený, zoznam sa nepodarilo uložiť. Tabuľka sa uchovala v:
%1</translation>
    </message>
    <message>
        <source>The list could not be saved to
%1

%2</source>
        <translation>Zoznam sa nepodarilo uložiť do
%1

%2</translation>
    </message>
    <message>
        <source>no selection</source>
        <translation>nie je vybraté</translation>
    </message>
    <message>
        <source>Dictionary</source>
        <translation>Slovník</translation>
    </message>
    <message>
        <source>Do you want to delete selected row?
</source>
        <translation>Naozaj chcete zmazať vybraný riadok?
</translation>
    </message>
    <message>
        <source>available</source>
        <translation>má zvuk</translation>
    </message>
    <message>
        <source>no sound</source>
        <translation>bez zvuku</translation>
    </message>
    <message>
        <source>Do you want to delete selected sound item?
</source>
        <translation>Naozaj chcete odobrať zvuk slova?
</translation>
    </message>
    <message>
        <source>Dictionary is empty</source>
        <translation>Slovník je prázdny</translation>
    </message>
    <message>
        <source>Stop play all</source>
        <translation>Zastaviť</translation>
    </message>
    <message>
        <source>Cannot copy sound file!
%1</source>
        <translation>Zvukový súbor sa nedá skopírovať!
%1</translation>
    </message>
    <message>
        <source>XML parsing error: %1 row: %2 column: %3
 The data will be deleted in a XML file after saving it.
 You close the application and check a XML file before!</source>
        <translation>Chyba v súbore XML: %1 riadok: %2 stĺpec: %3
 Po uložení sa údaje v súbore XML vymažú.
 Zatvorte aplikáciu a najprv súbor XML skontrolujte!</translation>
    </message>
    <message>
        <source>Start play all</source>
        <translation>Prehrať všetko</translation>
    </message>
    <message>
        <source>Save as UTF-8</source>
        <translation>Uložiť ako UTF-8</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Row %1 (%2 / %3) holds letters that %4 cannot hold; they would be saved as &quot;?&quot;.

Save the list in UTF-8?</source>
        <translation>Riadok %1 (%2 / %3) obsahuje písmená, ktoré %4 nedokáže uložiť; uložili by sa ako „?“.

Uložiť zoznam v UTF-8?</translation>
    </message>
    <message>
        <source>Another program changed the list; its version is kept in %1</source>
        <translation>Iný program zoznam zmenil; jeho verzia je uchovaná v %1</translation>
    </message>
    <message>
        <source>The reviews of another computer were merged: %1 lines of %2 added to %3; the copy may be removed</source>
        <translation>Opakovania z iného počítača boli zlúčené: %1 riadkov z %2 pridaných do %3; kópiu možno odstrániť</translation>
    </message>
    <message>
        <source>A copy of the review history could not be merged: %1</source>
        <translation>Kópiu histórie opakovaní sa nepodarilo zlúčiť: %1</translation>
    </message>
    <message>
        <source>Nothing due until %1</source>
        <translation>Nič na opakovanie do %1</translation>
    </message>
</context>
</TS>
