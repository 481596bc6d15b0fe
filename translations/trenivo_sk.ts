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
        <translation>Skúšanie</translation>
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
        <translation>Jazyk</translation>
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
        <translation>Nulovať</translation>
    </message>
    <message>
        <source>Play viewed word</source>
        <translation>Prehrať zobrazené slovo</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Hraj</translation>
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
        <translation>no selection</translation>
    </message>
    <message>
        <source>Delete selected sound in dictioanry</source>
        <translation>Odstrániť zvuk vybraného slova zo slovníka</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Zmaž</translation>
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
        <translation>Start play all</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Hľadanie</translation>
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
</context>
<context>
    <name>DowDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation>Nastavenie proxy</translation>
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
        <translation>Sťahuje sa ...</translation>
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
</context>
</TS>
