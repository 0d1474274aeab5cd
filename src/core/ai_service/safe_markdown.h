#pragma once

#include <QString>

// The AI teacher answers in Markdown, and a Markdown reader fetches whatever an
// image or a piece of HTML in it names (a web address, a local file). inert()
// rewrites an answer into Markdown that names nothing to load:
//  - an image, inline or by reference, becomes its alt text;
//  - an HTML tag of a known element is dropped (an <img> leaves its alt text,
//    <script> and <style> go with their content), and every other '<' is
//    escaped, so no raw HTML remains;
//  - fenced code blocks are kept as code, everything else of Markdown stays
//    (emphasis, lists, headings, tables, links, code spans).
// Whatever the rewriting makes of odd input, the last step guarantees it: no
// '<' and no "![" is left unescaped outside the code blocks, and only fences
// this function writes itself open or close a code block.
namespace SafeMarkdown {

QString inert(const QString &markdown);

} // namespace SafeMarkdown
