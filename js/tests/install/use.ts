// The package's types, as a TypeScript user sees them.
import { decode, detect, encode, Decoder, Encoder, type Detection, type Problems } from 'nelkaconv';

const bytes: Uint8Array = encode('日本語', 'shift_jis', { unmappable: 'question' });
const text: string = decode(bytes, 'shift_jis', { fatal: true });
const found: Detection = detect(bytes);
const charset: string | null = found.charset;
const problems: Problems = new Encoder('iso-2022-jp', { jisX0212: true }).problems;
const decoder = new Decoder('euc-jp');
const part: string = decoder.decode(bytes, { stream: true });
const first: number = problems.firstUnmappable;
export { text, charset, part, first };
