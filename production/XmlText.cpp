/*
 * Escapes a value byte by byte for an XML attribute: the four markup characters become entities,
 * tab, line feed and carriage return become references, and every other byte, each byte of a UTF-8
 * sequence included, is copied as it is.
 */
#include "production/XmlText.h"

String XmlEscape(const String& Value) {
    String escaped;
    escaped.reserve(Value.size());
    for (char c : Value) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        // A reader turns these into blanks in an attribute; as references they stay themselves.
        case '\t':
            escaped += "&#9;";
            break;
        case '\n':
            escaped += "&#10;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
