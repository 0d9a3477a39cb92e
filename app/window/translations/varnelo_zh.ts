<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>FieldTips</name>
    <message>
        <source>The plain text. Editing it recomputes every other field; editing another field decodes that field into this one.</source>
        <translation>纯文本。修改它会重新计算其他所有字段；修改其他字段会把该字段解码到这里。</translation>
    </message>
    <message>
        <source>One \uXXXX escape per UTF-16 code unit, as in JavaScript and JSON: “中” → “\u4E2D”. Decoding reads every \u escape and drops any other text.</source>
        <translation>每个 UTF-16 码元写成一个 \uXXXX 转义，与 JavaScript 和 JSON 相同：“中” → “\u4E2D”。解码时读取每个 \u 转义，其他文字被丢弃。</translation>
    </message>
    <message>
        <source>One \U escape of eight hexadecimal digits per Unicode code point: “中” → “\U00004E2D”. Decoding reads every \U escape and drops any other text.</source>
        <translation>每个 Unicode 码位写成一个八位十六进制数字的 \U 转义：“中” → “\U00004E2D”。解码时读取每个 \U 转义，其他文字被丢弃。</translation>
    </message>
    <message>
        <source>HTML and XML decimal character references, one per code point: “中” → “&amp;#20013;”. Decoding turns each reference back into its character.</source>
        <translation>HTML 和 XML 的十进制字符引用，每个码位一个：“中” → “&amp;#20013;”。解码时把每个引用还原为字符。</translation>
    </message>
    <message>
        <source>HTML and XML hexadecimal character references, one per code point: “中” → “&amp;#x4E2D;”. Decoding turns each reference back into its character.</source>
        <translation>HTML 和 XML 的十六进制字符引用，每个码位一个：“中” → “&amp;#x4E2D;”。解码时把每个引用还原为字符。</translation>
    </message>
    <message>
        <source>The text in Punycode, the encoding of international domain names, without the “xn--” prefix: “中文” → “fiq228c”. Output only: typing here decodes nothing.</source>
        <translation>文本的 Punycode 编码（国际化域名所用的编码），不带“xn--”前缀：“中文” → “fiq228c”。只输出：在这里输入不会解码。</translation>
    </message>
    <message>
        <source>The text's UTF-8 bytes as \xXX escapes, as in C and Python: “中” → “\xE4\xB8\xAD”. Decoding reads every \x escape as a UTF-8 byte and drops any other text.</source>
        <translation>文本的 UTF-8 字节写成 \xXX 转义，与 C 和 Python 相同：“中” → “\xE4\xB8\xAD”。解码时把每个 \x 转义读作一个 UTF-8 字节，其他文字被丢弃。</translation>
    </message>
    <message>
        <source>The text's UTF-8 bytes as three-digit octal escapes: “中” → “\344\270\255”. Decoding reads every \ escape as a UTF-8 byte and drops any other text.</source>
        <translation>文本的 UTF-8 字节写成三位八进制转义：“中” → “\344\270\255”。解码时把每个 \ 转义读作一个 UTF-8 字节，其他文字被丢弃。</translation>
    </message>
    <message>
        <source>The text's UTF-8 bytes in Base64, on one line: “中” → “5Lit”. Decoding skips spaces and line breaks, so wrapped Base64 decodes whole.</source>
        <translation>文本 UTF-8 字节的 Base64 编码，不换行：“中” → “5Lit”。解码时跳过空格和换行，所以分行的 Base64 也能整段解码。</translation>
    </message>
    <message>
        <source>The text's UTF-8 bytes in quoted-printable, as in e-mail: most ASCII stays, other bytes become =XX: “中” → “=E4=B8=AD”. Decoding reads “_” as a space and joins a line that ends in “=” to the next.</source>
        <translation>文本 UTF-8 字节的 Quoted-printable 编码，用于电子邮件：大多数 ASCII 字符不变，其他字节写成 =XX：“中” → “=E4=B8=AD”。解码时“_”读作空格，以“=”结尾的行与下一行相连。</translation>
    </message>
    <message>
        <source>The text's UTF-8 bytes percent-encoded for URLs: letters, digits, “_”, “.” and “-” stay, every other byte becomes %XX: “中” → “%E4%B8%AD”. Decoding turns every %XX back into its byte; “+” stays “+”.</source>
        <translation>文本 UTF-8 字节的 URL 百分号编码：字母、数字、“_”、“.”和“-”不变，其他字节写成 %XX：“中” → “%E4%B8%AD”。解码时把每个 %XX 还原为字节，“+”仍是“+”。</translation>
    </message>
    <message>
        <source>The text as one MIME encoded word of e-mail headers, around field 9's Base64: “中” → “=?UTF-8?B?5Lit?=”. Decoding reads B and Q words, each in its own charset, and keeps the text between them.</source>
        <translation>邮件头中的 MIME 编码字，内容为字段 9 的 Base64：“中” → “=?UTF-8?B?5Lit?=”。解码时按各自的字符集读取 B 和 Q 编码字，并保留它们之间的文字。</translation>
    </message>
    <message>
        <source>The text through ECMAScript's escape(): “A 中” → “A%20%u4E2D” (%XX up to U+00FF, %uXXXX above). Decoding is unescape().</source>
        <translation>ECMAScript 的 escape() 结果：“A 中” → “A%20%u4E2D”（U+00FF 以内写成 %XX，以上写成 %uXXXX）。解码即 unescape()。</translation>
    </message>
    <message>
        <source>The text in Traditional Chinese characters, character for character: “汉语” → “漢語”. Decoding turns Traditional characters into Simplified ones.</source>
        <translation>文本的繁体字形式，逐字转换：“汉语” → “漢語”。解码时把繁体字转为简体字。</translation>
    </message>
    <message>
        <source>The text's UTF-8 bytes read as code page 936 (GBK) text, the garbling of UTF-8 taken for GBK: “你好” → “浣犲ソ”. Decoding reads the field's bytes as UTF-8, which repairs such text.</source>
        <translation>把文本的 UTF-8 字节当作代码页 936（GBK）文本显示，即 UTF-8 被误读为 GBK 时的乱码：“你好” → “浣犲ソ”。解码时把本字段的字节读作 UTF-8，可修复这种乱码。</translation>
    </message>
    <message>
        <source>The text's code page 936 (GBK) bytes read as UTF-16LE, two bytes per character: “ab” → “扡”. Decoding puts this field's UTF-16LE bytes into field 1, where they read as GBK: “中” → “-N”.</source>
        <translation>把文本的代码页 936（GBK）字节读作 UTF-16LE，每两个字节一个字符：“ab” → “扡”。解码时把本字段的 UTF-16LE 字节放入字段 1，在那里读作 GBK：“中” → “-N”。</translation>
    </message>
    <message>
        <source>The text's code page 936 (GBK) bytes as decimal numbers in braces: “A中” → “{65,214,208}”. Decoding turns the numbers back into bytes.</source>
        <translation>文本的代码页 936（GBK）字节，写成花括号中的十进制数：“A中” → “{65,214,208}”。解码时把这些数还原为字节。</translation>
    </message>
    <message>
        <source>The text's UTF-8 bytes in hexadecimal, two digits per byte: “A中” → “41E4B8AD”. Decoding skips spaces and line breaks and reads the digits as UTF-8 bytes.</source>
        <translation>文本 UTF-8 字节的十六进制形式，每字节两位数字：“A中” → “41E4B8AD”。解码时跳过空格和换行，把数字读作 UTF-8 字节。</translation>
    </message>
</context>
<context>
    <name>FieldNames</name>
    <message>
        <source>plain text</source>
        <translation>纯文本</translation>
    </message>
    <message>
        <source>UTF-16 escapes</source>
        <translation>UTF-16 转义</translation>
    </message>
    <message>
        <source>code point escapes</source>
        <translation>码位转义</translation>
    </message>
    <message>
        <source>decimal references</source>
        <translation>十进制字符引用</translation>
    </message>
    <message>
        <source>hexadecimal references</source>
        <translation>十六进制字符引用</translation>
    </message>
    <message>
        <source>Punycode</source>
        <translation>Punycode</translation>
    </message>
    <message>
        <source>UTF-8 hex escapes</source>
        <translation>UTF-8 十六进制转义</translation>
    </message>
    <message>
        <source>UTF-8 octal escapes</source>
        <translation>UTF-8 八进制转义</translation>
    </message>
    <message>
        <source>Base64</source>
        <translation>Base64</translation>
    </message>
    <message>
        <source>quoted-printable</source>
        <translation>Quoted-printable</translation>
    </message>
    <message>
        <source>URL encoding</source>
        <translation>URL 编码</translation>
    </message>
    <message>
        <source>MIME encoded word</source>
        <translation>MIME 编码字</translation>
    </message>
    <message>
        <source>ECMAScript escape</source>
        <translation>ECMAScript escape 转义</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>繁体中文</translation>
    </message>
    <message>
        <source>UTF-8 read as GBK</source>
        <translation>UTF-8 读作 GBK</translation>
    </message>
    <message>
        <source>bytes read as UTF-16LE</source>
        <translation>字节读作 UTF-16LE</translation>
    </message>
    <message>
        <source>code page 936 byte list</source>
        <translation>代码页 936 字节集</translation>
    </message>
    <message>
        <source>UTF-8 hex dump</source>
        <translation>UTF-8 十六进制</translation>
    </message>
</context>
<context>
    <name>Notices</name>
    <message>
        <source>%1 (%2) is not in code page 936: 1 character shown as &quot;?&quot;</source>
        <translation>%1（%2）不在代码页 936 中：1 个字符显示为“?”</translation>
    </message>
    <message>
        <source>%1 (%2) is not in code page 936: %3 characters shown as &quot;?&quot;</source>
        <translation>%1（%2）不在代码页 936 中：%3 个字符显示为“?”</translation>
    </message>
    <message>
        <source>%1 (%2) and other characters are not in code page 936: %3 characters shown as &quot;?&quot;</source>
        <translation>%1（%2）等字符不在代码页 936 中：%3 个字符显示为“?”</translation>
    </message>
    <message>
        <source>%1 is empty: the text is too long for this form</source>
        <translation>%1 为空：文本太长，此形式无法容纳</translation>
    </message>
    <message>
        <source>%1 is empty: its conversion failed on this text</source>
        <translation>%1 为空：此文本的转换失败</translation>
    </message>
    <message>
        <source>%1 is empty: the conversion ran out of memory</source>
        <translation>%1 为空：转换超出了内存限制</translation>
    </message>
    <message>
        <source>%1 is empty: the script engine failed</source>
        <translation>%1 为空：脚本引擎出错</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2: left out</source>
        <translation>“%1”不是%2：已略去</translation>
    </message>
    <message>
        <source>&quot;%1&quot; and 1 other piece are not %2: left out</source>
        <translation>“%1”及另外 1 段不是%2：已略去</translation>
    </message>
    <message>
        <source>&quot;%1&quot; and %3 other pieces are not %2: left out</source>
        <translation>“%1”及另外 %3 段不是%2：已略去</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2: field 1 ends before it</source>
        <translation>“%1”不是%2：字段 1 在它之前结束</translation>
    </message>
    <message>
        <source>&quot;%1&quot; and 1 other piece are not %2: field 1 ends before them</source>
        <translation>“%1”及另外 1 段不是%2：字段 1 在它们之前结束</translation>
    </message>
    <message>
        <source>&quot;%1&quot; and %3 other pieces are not %2: field 1 ends before them</source>
        <translation>“%1”及另外 %3 段不是%2：字段 1 在它们之前结束</translation>
    </message>
    <message>
        <source>a U+0000 ends field 1 before its first character</source>
        <translation>U+0000 使字段 1 在第一个字符之前结束</translation>
    </message>
    <message>
        <source>a U+0000 ends field 1 after 1 character</source>
        <translation>U+0000 使字段 1 在 1 个字符之后结束</translation>
    </message>
    <message>
        <source>a U+0000 ends field 1 after %1 characters</source>
        <translation>U+0000 使字段 1 在 %1 个字符之后结束</translation>
    </message>
    <message>
        <source>1 byte that is not UTF-8 left out</source>
        <translation>1 个不是 UTF-8 的字节已略去</translation>
    </message>
    <message>
        <source>%1 bytes that are not UTF-8 left out</source>
        <translation>%1 个不是 UTF-8 的字节已略去</translation>
    </message>
    <message>
        <source>1 byte that is not UTF-8 shown as &quot;?&quot;</source>
        <translation>1 个不是 UTF-8 的字节显示为“?”</translation>
    </message>
    <message>
        <source>%1 bytes that are not UTF-8 shown as &quot;?&quot;</source>
        <translation>%1 个不是 UTF-8 的字节显示为“?”</translation>
    </message>
    <message>
        <source>charset &quot;%1&quot; is unknown: its word left out</source>
        <translation>字符集“%1”未知：其编码字已略去</translation>
    </message>
    <message>
        <source>charset &quot;%1&quot; is unknown: %2 words in unknown charsets left out</source>
        <translation>字符集“%1”未知：%2 个未知字符集的编码字已略去</translation>
    </message>
    <message>
        <source>%3 characters are not in code page 936, shown as &quot;?&quot;; the first is %1 (%2)</source>
        <translation>%3 个字符不在代码页 936 中，显示为“?”；第一个是 %1（%2）</translation>
    </message>
    <message>
        <source>the decode failed: field 1 is empty</source>
        <translation>解码失败：字段 1 为空</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2: read as another byte</source>
        <translation>“%1”不是%2：被读成了别的字节</translation>
    </message>
    <message>
        <source>&quot;%1&quot; and 1 other piece are not %2: read as other bytes</source>
        <translation>“%1”及另外 1 段不是%2：被读成了别的字节</translation>
    </message>
    <message>
        <source>&quot;%1&quot; and %3 other pieces are not %2: read as other bytes</source>
        <translation>“%1”及另外 %3 段不是%2：被读成了别的字节</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>an escape</source>
        <translation>转义序列</translation>
    </message>
    <message>
        <source>escapes</source>
        <translation>转义序列</translation>
    </message>
    <message>
        <source>a reference</source>
        <translation>字符引用</translation>
    </message>
    <message>
        <source>references</source>
        <translation>字符引用</translation>
    </message>
    <message>
        <source>Base64</source>
        <translation>Base64</translation>
    </message>
    <message>
        <source>a byte&apos;s number</source>
        <translation>字节数值</translation>
    </message>
    <message>
        <source>bytes&apos; numbers</source>
        <translation>字节数值</translation>
    </message>
    <message>
        <source>hexadecimal digits</source>
        <translation>十六进制数字</translation>
    </message>
    <message>
        <source>an escaped byte</source>
        <translation>转义字节</translation>
    </message>
    <message>
        <source>escaped bytes</source>
        <translation>转义字节</translation>
    </message>
    <message>
        <source>Base64 or quoted-printable</source>
        <translation>Base64 或 quoted-printable</translation>
    </message>
    <message>
        <source>looks like %1 → decode</source>
        <translation>看起来是%1 → 解码</translation>
    </message>
    <message>
        <source>looks like %1 → decode both</source>
        <translation>看起来是%1 → 两层都解码</translation>
    </message>
    <message>
        <source>looks like %1 → decode all three</source>
        <translation>看起来是%1 → 三层都解码</translation>
    </message>
    <message>
        <source>%1 inside %2</source>
        <translation>%2里的%1</translation>
    </message>
    <message>
        <source>%1 is waiting for its result: typing resumes when it lands</source>
        <translation>%1 正在等待结果：结果到达后可继续输入</translation>
    </message>
</context>
<context>
    <name>FormNames</name>
    <message>
        <source>\u escapes</source>
        <translation>\u 转义</translation>
    </message>
    <message>
        <source>\U escapes</source>
        <translation>\U 转义</translation>
    </message>
    <message>
        <source>&amp;# references</source>
        <translation>&amp;# 字符引用</translation>
    </message>
    <message>
        <source>&amp;#x references</source>
        <translation>&amp;#x 字符引用</translation>
    </message>
    <message>
        <source>\x escapes</source>
        <translation>\x 转义</translation>
    </message>
    <message>
        <source>octal escapes</source>
        <translation>八进制转义</translation>
    </message>
    <message>
        <source>Base64</source>
        <translation>Base64</translation>
    </message>
    <message>
        <source>quoted-printable</source>
        <translation>quoted-printable 编码</translation>
    </message>
    <message>
        <source>URL encoding</source>
        <translation>URL 编码</translation>
    </message>
    <message>
        <source>a MIME word</source>
        <translation>MIME 编码字</translation>
    </message>
    <message>
        <source>%u escapes</source>
        <translation>%u 转义</translation>
    </message>
    <message>
        <source>Traditional</source>
        <translation>繁体中文</translation>
    </message>
    <message>
        <source>UTF-8 bytes</source>
        <translation>UTF-8 字节</translation>
    </message>
    <message>
        <source>UTF-16LE</source>
        <translation>UTF-16LE</translation>
    </message>
    <message>
        <source>a byte list</source>
        <translation>字节列表</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>十六进制</translation>
    </message>
</context>
</TS>
