// The package's whole API over the module's exports, for every platform; a
// platform's entry (node.mjs, browser.mjs) loads the module and hands it
// here with the few things it does better natively.
//
// The module allocates nothing: this side lays out the memory past
// __heap_base. A conversion's object is plain data, so each JavaScript
// object keeps its own copy and places it in the one slot for the call.

const TRANSCODER_SIZE = 56;
// Input is taken in slices, so memory stays near three slices whatever the
// text's size.
const SLICE = 1 << 22;
const PAGE = 65536;

// The library's NelkaEncoding values of the Unicode forms the package uses
// between a string and the module.
const UTF16LE = 8;

const Options = { question: 1, stopAtProblem: 2, jisX0212: 4, hankakuKana: 8 };
const LINE_ENDS = [
    [1, 'lf'],
    [2, 'crlf'],
    [4, 'cr'],
];

export function bind(wasm, platform) {
    const exports = wasm.exports;
    exports.__wasm_call_ctors?.();
    const memory = exports.memory;
    if (exports.nk_transcoder_size() !== TRANSCODER_SIZE) throw new Error('nelkaconv: the module does not match its JavaScript');
    const base = (exports.__heap_base.value + 15) & ~15;
    const STATE = base;
    const PROBLEMS = base + 64;
    const WRITTEN = base + 96;
    const DETECTION = base + 112;
    const NAME = base + 128;
    const NAME_SIZE = 256;
    const DATA = NAME + NAME_SIZE;

    let u8 = new Uint8Array(memory.buffer);
    const heap = () => (u8.buffer === memory.buffer ? u8 : (u8 = new Uint8Array(memory.buffer)));
    const i32 = (at) => new DataView(memory.buffer).getInt32(at, true);
    function reserve(bytes) {
        const short = DATA + bytes - memory.buffer.byteLength;
        if (short > 0) memory.grow(Math.ceil(short / PAGE));
        return heap();
    }

    // ignoreBOM: a U+FEFF that opens a piece of output is the text's own.
    const utf16 = new TextDecoder('utf-16le', { ignoreBOM: true });
    const latin = new TextDecoder('latin1');
    const readUtf16 = platform.readUtf16 ?? ((bytes) => utf16.decode(bytes));
    // A string's code units as UTF-16LE at `at`; lone surrogates stay, so the
    // library sees and counts them.
    const writeUtf16 =
        platform.writeUtf16 ??
        ((string, buffer, at) => {
            const units = new Uint16Array(buffer, at, string.length);
            for (let i = 0; i < string.length; i++) units[i] = string.charCodeAt(i);
        });

    function cString(at) {
        const bytes = heap();
        let end = at;
        while (bytes[end] !== 0) end++;
        return latin.decode(bytes.subarray(at, end));
    }

    // The encodings by value, each with its own name.
    const encodings = [];
    for (let value = 0; ; value++) {
        const at = exports.nk_encoding_name(value);
        if (at === 0) break;
        encodings.push(cString(at));
    }

    function findEncoding(name) {
        if (typeof name !== 'string') return -1;
        const bytes = new TextEncoder().encode(name);
        if (bytes.length >= NAME_SIZE || bytes.includes(0)) return -1;
        const memoryBytes = heap();
        memoryBytes.set(bytes, NAME);
        memoryBytes[NAME + bytes.length] = 0;
        return exports.nk_find_encoding(NAME);
    }

    function encodingOf(charset) {
        if (typeof charset !== 'string') throw new TypeError(`nelkaconv: the charset must be a string, not ${describe(charset)}`);
        const value = findEncoding(charset);
        if (value < 0) throw new RangeError(`nelkaconv: unknown charset "${charset}"`);
        return value;
    }

    function optionBits(options, encoder) {
        if (options === undefined || options === null) return 0;
        if (typeof options !== 'object') throw new TypeError(`nelkaconv: the options must be an object, not ${describe(options)}`);
        let bits = 0;
        if (options.fatal) bits |= Options.stopAtProblem;
        if (options.hankakuKana) bits |= Options.hankakuKana;
        if (encoder) {
            if (options.jisX0212) bits |= Options.jisX0212;
            const unmappable = options.unmappable ?? 'mark';
            if (unmappable === 'question') bits |= Options.question;
            else if (unmappable !== 'mark') throw new RangeError(`nelkaconv: unmappable must be "mark" or "question", not ${describe(unmappable)}`);
        }
        return bits;
    }

    // Malformed and unmappable so far, of the object in the slot.
    function problemTotal() {
        exports.nk_problems(STATE, PROBLEMS);
        return i32(PROBLEMS) + i32(PROBLEMS + 4);
    }

    // One conversion in progress: the library's object, kept here between
    // calls, and the text it is at.
    class Conversion {
        constructor(from, to, options) {
            this.from = from;
            this.to = to;
            this.options = options;
            this.state = new Uint8Array(TRANSCODER_SIZE);
            this.reset();
        }

        reset() {
            if (!exports.nk_transcoder_init(STATE, this.from, this.to, this.options)) throw new RangeError('nelkaconv: the library refused that conversion');
            this.state.set(heap().subarray(STATE, STATE + TRANSCODER_SIZE));
        }

        // Converts the `length` bytes already at DATA and hands each piece of
        // output to `sink` as a view into memory, valid until it returns.
        // Returns false when the object stopped at a problem.
        run(length, last, sink) {
            const input = DATA;
            let done = 0;
            let stopped = false;
            const outputSize = Math.min(length, SLICE) * 2 + 64;
            const output = input + length + (16 - (length % 16));
            reserve(output - DATA + outputSize).set(this.state, STATE);
            while (done < length) {
                const consumed = exports.nk_convert(STATE, input + done, length - done, output, outputSize, WRITTEN);
                const written = i32(WRITTEN);
                if (written > 0) sink(heap().subarray(output, output + written));
                done += consumed;
                if (exports.nk_stopped(STATE)) {
                    stopped = true;
                    break;
                }
            }
            if (last && !stopped) {
                // Finish ends the text even when what it held is a problem, so
                // a stop there shows only in the counts.
                const watch = (this.options & Options.stopAtProblem) !== 0;
                const before = watch ? problemTotal() : 0;
                exports.nk_finish(STATE, output, outputSize, WRITTEN);
                const written = i32(WRITTEN);
                if (written > 0) sink(heap().subarray(output, output + written));
                stopped = exports.nk_stopped(STATE) !== 0 || (watch && problemTotal() !== before);
            }
            this.state.set(heap().subarray(STATE, STATE + TRANSCODER_SIZE));
            return !stopped;
        }

        // The input bytes, a slice at a time.
        bytes(input, last, sink) {
            if (input.length === 0) return this.run(0, last, sink);
            for (let at = 0; at < input.length; at += SLICE) {
                const slice = input.subarray(at, at + SLICE);
                reserve(slice.length).set(slice, DATA);
                if (!this.run(slice.length, last && at + SLICE >= input.length, sink)) return false;
            }
            return true;
        }

        // A string's code units, a slice at a time.
        string(input, last, sink) {
            if (input.length === 0) return this.run(0, last, sink);
            const units = SLICE / 2;
            for (let at = 0; at < input.length; at += units) {
                const slice = input.slice(at, at + units);
                reserve(slice.length * 2);
                writeUtf16(slice, memory.buffer, DATA);
                if (!this.run(slice.length * 2, last && at + units >= input.length, sink)) return false;
            }
            return true;
        }

        pending() {
            heap().set(this.state, STATE);
            return exports.nk_pending(STATE);
        }

        problems() {
            heap().set(this.state, STATE);
            exports.nk_problems(STATE, PROBLEMS);
            const view = new DataView(memory.buffer, PROBLEMS, 24);
            return {
                malformed: view.getUint32(0, true),
                unmappable: view.getUint32(4, true),
                firstMalformed: Number(view.getBigInt64(8, true)),
                firstUnmappable: Number(view.getBigInt64(16, true)),
            };
        }
    }

    function collectBytes() {
        const pieces = [];
        let total = 0;
        return {
            sink(piece) {
                pieces.push(piece.slice());
                total += piece.length;
            },
            result() {
                if (pieces.length === 1) return pieces[0];
                const out = new Uint8Array(total);
                let at = 0;
                for (const piece of pieces) {
                    out.set(piece, at);
                    at += piece.length;
                }
                return out;
            },
        };
    }

    function collectString() {
        let text = '';
        return {
            sink(piece) {
                text += readUtf16(piece);
            },
            result: () => text,
        };
    }

    class Decoder {
        #conversion;
        #charset;
        #fatal;
        constructor(charset = 'utf-8', options = undefined) {
            const from = encodingOf(charset);
            this.#fatal = Boolean(options?.fatal);
            this.#charset = encodings[from];
            this.#conversion = new Conversion(from, UTF16LE, optionBits(options, false));
        }
        get encoding() {
            return this.#charset;
        }
        get fatal() {
            return this.#fatal;
        }
        get problems() {
            return this.#conversion.problems();
        }
        get pendingBytes() {
            return this.#conversion.pending();
        }
        decode(input = new Uint8Array(0), options = undefined) {
            const bytes = bytesOf(input, 'decode');
            const stream = Boolean(options?.stream);
            const out = collectString();
            if (!this.#conversion.bytes(bytes, !stream, out.sink)) {
                this.#conversion.reset();
                throw new TypeError(`nelkaconv: the input is not valid ${this.#charset}`);
            }
            return out.result();
        }
    }

    class Encoder {
        #conversion;
        #charset;
        #fatal;
        constructor(charset, options = undefined) {
            const to = encodingOf(charset);
            this.#fatal = Boolean(options?.fatal);
            this.#charset = encodings[to];
            this.#conversion = new Conversion(UTF16LE, to, optionBits(options, true));
        }
        get encoding() {
            return this.#charset;
        }
        get fatal() {
            return this.#fatal;
        }
        // Offsets count UTF-16 code units of the strings given so far.
        get problems() {
            const problems = this.#conversion.problems();
            for (const key of ['firstMalformed', 'firstUnmappable'])
                if (problems[key] >= 0) problems[key] /= 2;
            return problems;
        }
        encode(input = '', options = undefined) {
            if (typeof input !== 'string') throw new TypeError(`nelkaconv: encode takes a string, not ${describe(input)}`);
            const stream = Boolean(options?.stream);
            const out = collectBytes();
            if (!this.#conversion.string(input, !stream, out.sink)) {
                this.#conversion.reset();
                throw new TypeError(`nelkaconv: the text has a character that ${this.#charset} cannot encode, or a lone surrogate`);
            }
            return out.result();
        }
    }

    class Transcoder {
        #conversion;
        #from;
        #to;
        constructor(from, to, options = undefined) {
            const fromValue = encodingOf(from);
            const toValue = encodingOf(to);
            this.#from = encodings[fromValue];
            this.#to = encodings[toValue];
            this.#conversion = new Conversion(fromValue, toValue, optionBits(options, true));
        }
        get from() {
            return this.#from;
        }
        get to() {
            return this.#to;
        }
        get problems() {
            return this.#conversion.problems();
        }
        convert(input = new Uint8Array(0), options = undefined) {
            const bytes = bytesOf(input, 'convert');
            const out = collectBytes();
            if (!this.#conversion.bytes(bytes, !options?.stream, out.sink)) {
                this.#conversion.reset();
                throw new TypeError(`nelkaconv: the input has what ${this.#to} cannot take from ${this.#from}`);
            }
            return out.result();
        }
    }

    function detect(input) {
        const bytes = bytesOf(input, 'detect');
        reserve(bytes.length).set(bytes, DATA);
        exports.nk_detect(DATA, bytes.length, 1, DETECTION);
        const view = new DataView(memory.buffer, DETECTION, 16);
        const encoding = view.getInt32(0, true);
        const lineEnds = view.getInt32(12, true);
        return {
            charset: encoding < 0 ? null : encodings[encoding],
            ascii: view.getInt32(4, true) !== 0,
            bomLength: view.getInt32(8, true),
            lineEnds: LINE_ENDS.filter(([bit]) => lineEnds & bit).map(([, name]) => name),
        };
    }

    class DecoderStream {
        constructor(charset, options = undefined) {
            const decoder = new Decoder(charset, options);
            const stream = new TransformStream({
                transform(chunk, controller) {
                    const text = decoder.decode(chunk, { stream: true });
                    if (text.length > 0) controller.enqueue(text);
                },
                flush(controller) {
                    const text = decoder.decode();
                    if (text.length > 0) controller.enqueue(text);
                },
            });
            this.readable = stream.readable;
            this.writable = stream.writable;
            this.decoder = decoder;
        }
    }

    class EncoderStream {
        constructor(charset, options = undefined) {
            const encoder = new Encoder(charset, options);
            const stream = new TransformStream({
                transform(chunk, controller) {
                    const bytes = encoder.encode(String(chunk), { stream: true });
                    if (bytes.length > 0) controller.enqueue(bytes);
                },
                flush(controller) {
                    const bytes = encoder.encode();
                    if (bytes.length > 0) controller.enqueue(bytes);
                },
            });
            this.readable = stream.readable;
            this.writable = stream.writable;
            this.encoder = encoder;
        }
    }

    return {
        charsets: () => encodings.slice(),
        charsetExists: (name) => findEncoding(name) >= 0,
        canonicalName(name) {
            const value = findEncoding(name);
            return value < 0 ? null : encodings[value];
        },
        decode: (bytes, charset, options) => new Decoder(charset, options).decode(bytes),
        encode: (string, charset, options) => new Encoder(charset, options).encode(string),
        convert: (bytes, from, to, options) => new Transcoder(from, to, options).convert(bytes),
        detect,
        Decoder,
        Encoder,
        Transcoder,
        DecoderStream,
        EncoderStream,
    };
}

function describe(value) {
    if (value === null) return 'null';
    if (typeof value === 'string') return `the string "${value}"`;
    if (typeof value === 'object') return `a ${value.constructor?.name ?? 'object'}`;
    return `a ${typeof value}`;
}

function isDetached(buffer) {
    if (typeof buffer.detached === 'boolean') return buffer.detached;
    try {
        new Uint8Array(buffer);
        return false;
    } catch {
        return true;
    }
}

// The bytes of a BufferSource, as a view of them (no copy).
function bytesOf(input, what) {
    let buffer;
    let view;
    if (input instanceof ArrayBuffer || (typeof SharedArrayBuffer !== 'undefined' && input instanceof SharedArrayBuffer)) {
        buffer = input;
    } else if (ArrayBuffer.isView(input)) {
        buffer = input.buffer;
    } else {
        throw new TypeError(`nelkaconv: ${what} takes a Uint8Array, another ArrayBuffer view or an ArrayBuffer, not ${describe(input)}`);
    }
    if (isDetached(buffer)) throw new TypeError(`nelkaconv: ${what} was given a detached buffer`);
    view = buffer === input ? new Uint8Array(input) : new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
    return view;
}
