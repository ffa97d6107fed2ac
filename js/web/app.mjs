// The converter page: a file in, what it holds, and the file converted out,
// all inside the page through the package.
import { charsets, Decoder, detect, Encoder } from '../dist/browser.mjs';

const PREVIEW = 20000;
const names = { lf: 'LF', crlf: 'CR LF', cr: 'CR' };
const $ = (id) => document.getElementById(id);

let file = null;
let bytes = null;
let text = '';
// The detected charset and its byte order mark, which is read past: it marks
// the encoding and is no character of the text.
let detected = null;
let bomLength = 0;

function fill(select, values, chosen) {
    select.replaceChildren(...values.map((value) => new Option(value, value, false, value === chosen)));
}

function say(message, problem = false) {
    $('status').textContent = message;
    $('status').classList.toggle('problem', problem);
}

function read(charset) {
    const skipped = charset === detected ? bomLength : 0;
    const decoder = new Decoder(charset);
    text = decoder.decode(bytes.subarray(skipped));
    const { malformed, firstMalformed } = decoder.problems;
    $('malformed').textContent = malformed === 0 ? 'none' : `${malformed} (the first at byte ${firstMalformed + skipped}), shown as �`;
    $('malformed').classList.toggle('problem', malformed > 0);
    $('preview').textContent = text.length > PREVIEW ? text.slice(0, PREVIEW) + '\n…' : text;
}

async function open(chosen) {
    file = chosen;
    bytes = new Uint8Array(await chosen.arrayBuffer());
    $('file-name').textContent = `${chosen.name} (${bytes.length} bytes)`;
    const found = detect(bytes);
    if (found.charset === null) {
        $('found').hidden = true;
        say(`“${chosen.name}” does not look like text: it holds NUL bytes or control codes that no text file has. Choose a text file.`, true);
        return;
    }
    const charset = found.ascii ? 'utf-8' : found.charset;
    detected = charset;
    bomLength = found.bomLength;
    $('detected').textContent = found.ascii ? 'ASCII (reads the same in every charset but UTF-16)' : charset + (found.bomLength ? ', with a byte order mark' : '');
    $('line-ends').textContent = found.lineEnds.length ? found.lineEnds.map((end) => names[end]).join(', ') : 'none';
    fill($('read-as'), charsets(), charset);
    read(charset);
    $('found').hidden = false;
    $('result').textContent = '';
    say(`Read “${chosen.name}” as ${charset}.`);
}

function withLineEnds(string, end) {
    if (end === 'keep') return string;
    return string.replace(/\r\n|\r|\n/g, { lf: '\n', crlf: '\r\n', cr: '\r' }[end]);
}

function convert(event) {
    event.preventDefault();
    const to = $('to').value;
    const encoder = new Encoder(to, { unmappable: $('unmappable').value });
    const out = encoder.encode(withLineEnds(text, $('line-end').value));
    const { unmappable } = encoder.problems;
    const base = file.name.replace(/\.[^.]*$/, '') || file.name;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([out], { type: 'application/octet-stream' }));
    link.download = `${base}.${to}.txt`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    $('result').textContent =
        `Saved ${link.download} (${out.length} bytes).` +
        (unmappable ? ` ${unmappable} characters have no form in ${to} and were replaced.` : ' Every character converted.');
}

function start() {
    const all = charsets();
    fill($('to'), all, 'utf-8');
    $('file').addEventListener('change', () => $('file').files[0] && open($('file').files[0]));
    $('read-as').addEventListener('change', () => read($('read-as').value));
    $('convert').addEventListener('submit', convert);
    const drop = $('drop');
    drop.addEventListener('dragover', (event) => {
        event.preventDefault();
        drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (event) => {
        event.preventDefault();
        drop.classList.remove('over');
        const dropped = event.dataTransfer.files[0];
        if (dropped) open(dropped);
        else say('What was dropped is not a file.', true);
    });
    say('Choose a file, or drop one on the box above.');
    document.body.dataset.ready = 'true';
}

start();
