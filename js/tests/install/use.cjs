// The package from CommonJS, as a user installs it.
const assert = require('node:assert/strict');
const { decode, encode, detect, Decoder, createEncodeStream } = require('nelkaconv');

const sjis = encode('日本語のテキスト', 'shift_jis');
assert.equal(Buffer.from(sjis).toString('hex'), '93fa967b8cea82cc8365834c83588367');
assert.equal(decode(sjis, 'cp932'), '日本語のテキスト');
assert.equal(detect(sjis).charset, 'shift_jis');
assert.equal(new Decoder('euc-jp').decode(encode('ｶﾞ', 'euc-jp')), 'ｶﾞ');
assert.equal(typeof createEncodeStream('iso-2022-jp').pipe, 'function');
console.log('commonjs: ok');
