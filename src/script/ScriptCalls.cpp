/*
 * Finds calls in Lua source text without running it, and separately asks Lua whether a file
 * parses. Lexer cuts the text into tokens on demand, and findScriptCalls stores them in a list
 * first, because it has to look one token back for a dot and far ahead for a closing bracket. The
 * scan knows only names, strings, brackets, commas and dots, so it also gets through text that Lua
 * would refuse. luaSyntaxProblem shares nothing with it and works on a path instead of a text.
 */
#include "script/ScriptCalls.h"

#include <cctype>
#include <lua.hpp>
#include <memory>

namespace Tarvek
{

namespace
{

struct Token
{
    enum Kind
    {
        Name,
        String,
        Other, // numbers, operators, keywords that are not names of calls
        Open,  // "("
        Close, // ")"
        Comma,
        Dot, // "." or ":" before a name: a field or a method
        End
    };
    Kind kind = End;
    std::string text;
    int line = 0;
};

class Lexer
{
public:
    explicit Lexer(const std::string& source) : s(source) {}

    // Each call moves past at least one character until the source is used up; from then on every
    // call returns End, the default kind.
    Token next()
    {
        skipSpaceAndComments();
        Token token;
        // Taken before the token is read, so a long string over several lines carries the line it
        // starts on.
        token.line = line;
        if (at >= s.size())
            return token;
        const char c = s[at];
        // The cast is needed because isalpha is undefined for negative values, which bytes above
        // 127 have where char is signed. Keywords such as "if" come out as Name too.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            const size_t start = at;
            while (at < s.size() && (std::isalnum(static_cast<unsigned char>(s[at])) || s[at] == '_'))
                ++at;
            token.kind = Token::Name;
            token.text = s.substr(start, at - start);
            return token;
        }
        if (c == '"' || c == '\'')
        {
            token.kind = Token::String;
            token.text = quoted(c);
            return token;
        }
        // A "[" that opens no long string, as in t[1], falls through to the switch and becomes
        // Other.
        if (c == '[')
        {
            const size_t level = longBracketLevel();
            if (level != std::string::npos)
            {
                token.kind = Token::String;
                token.text = longBracket(level);
                return token;
            }
        }
        ++at;
        switch (c)
        {
        case '(':
            token.kind = Token::Open;
            break;
        case ')':
            token.kind = Token::Close;
            break;
        case ',':
            token.kind = Token::Comma;
            break;
        case ':':
            token.kind = Token::Dot;
            break;
        case '.':
            // ".." joins strings; a lone "." reads a field.
            if (at < s.size() && s[at] == '.')
            {
                // Takes the whole run of dots as one Other token. Were it a Dot, the f in a ..
                // f("x") would pass for a field and its call would be left out.
                while (at < s.size() && s[at] == '.')
                    ++at;
                token.kind = Token::Other;
            }
            else
                token.kind = Token::Dot;
            break;
        default:
            token.kind = Token::Other;
            // A number's digits and letters ("0x1F", "1e5") are one token, not a name.
            if (std::isdigit(static_cast<unsigned char>(c)))
                while (at < s.size() && (std::isalnum(static_cast<unsigned char>(s[at])) || s[at] == '.'))
                    ++at;
        }
        return token;
    }

private:
    void skipSpaceAndComments()
    {
        while (at < s.size())
        {
            if (s[at] == '\n')
            {
                ++line;
                ++at;
            }
            else if (std::isspace(static_cast<unsigned char>(s[at])))
                ++at;
            else if (s.compare(at, 2, "--") == 0)
            {
                // Steps onto the character after the dashes, because longBracketLevel expects to
                // stand on the "[". A line comment stops before its newline, so that the loop
                // above counts it.
                at += 2;
                const size_t level = at < s.size() && s[at] == '[' ? longBracketLevel() : std::string::npos;
                if (level != std::string::npos)
                    longBracket(level);
                else
                    while (at < s.size() && s[at] != '\n')
                        ++at;
            }
            else
                return;
        }
    }

    // At "[": the number of "=" of a long bracket "[==[", or npos when this is not one.
    size_t longBracketLevel() const
    {
        size_t i = at + 1;
        while (i < s.size() && s[i] == '=')
            ++i;
        // For "[==[" at 0, i stops at 3 and the level is 3 - 0 - 1 = 2. Plain "[[" gives 0, a
        // valid level, hence npos for "none".
        return i < s.size() && s[i] == '[' ? i - at - 1 : std::string::npos;
    }

    // Starts on the first "[" and ends after the closing bracket of the same level, or at the end
    // of the source when none follows. Backslashes stay as they are, since long strings have no
    // escapes.
    std::string longBracket(size_t level)
    {
        at += level + 2;
        const std::string close = "]" + std::string(level, '=') + "]";
        const size_t end = s.find(close, at);
        const size_t stop = end == std::string::npos ? s.size() : end;
        std::string text = s.substr(at, stop - at);
        // Counted before the leading newline is dropped below, or the lines of later tokens would
        // be one short.
        for (char c : text)
            if (c == '\n')
                ++line;
        at = end == std::string::npos ? s.size() : end + close.size();
        // A newline right after the opening bracket is not part of the string.
        if (!text.empty() && text[0] == '\n')
            text.erase(0, 1);
        return text;
    }

    std::string quoted(char quote)
    {
        std::string text;
        ++at;
        // A bare newline ends an unclosed string and is left in place for skipSpaceAndComments to
        // count.
        while (at < s.size() && s[at] != quote && s[at] != '\n')
        {
            char c = s[at++];
            if (c == '\\' && at < s.size())
            {
                const char e = s[at++];
                switch (e)
                {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                // A backslash before a line end continues the string; this newline is consumed
                // here, so it must be counted here.
                case '\n':
                    ++line;
                    c = '\n';
                    break;
                default:
                    if (std::isdigit(static_cast<unsigned char>(e)))
                    {
                        // A decimal escape has one to three digits: "\65" goes from 6 to 6 * 10 +
                        // 5 = 65, the letter A, and in "\0651" the final 1 is ordinary text.
                        int value = e - '0';
                        for (int digits = 1;
                             digits < 3 && at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]));
                             ++digits)
                            value = value * 10 + (s[at++] - '0');
                        c = static_cast<char>(value);
                    }
                    else
                        c = e; // \\ \" \' and the rest stand for themselves
                }
            }
            text += c;
        }
        if (at < s.size() && s[at] == quote)
            ++at;
        return text;
    }

    // A reference, so the source must outlive the lexer.
    const std::string& s;
    size_t at = 0;
    int line = 1;
};

} // namespace

std::vector<ScriptCall> findScriptCalls(const std::string& source, const std::set<std::string>& functions)
{
    std::vector<Token> tokens;
    Lexer lexer(source);
    // End is not stored, so the lookups below check their index against the size instead.
    for (Token token = lexer.next(); token.kind != Token::End; token = lexer.next())
        tokens.push_back(std::move(token));

    std::vector<ScriptCall> calls;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const Token& name = tokens[i];
        if (name.kind != Token::Name || !functions.count(name.text) || i + 1 >= tokens.size())
            continue;
        if (i > 0 && tokens[i - 1].kind == Token::Dot)
            continue;
        ScriptCall call{name.text, name.line, {}};
        if (tokens[i + 1].kind == Token::String)
        {
            call.arguments.emplace_back(tokens[i + 1].text);
            calls.push_back(std::move(call));
            continue;
        }
        if (tokens[i + 1].kind != Token::Open)
            continue;
        // The arguments: tokens between the brackets at depth 1, split at commas.
        int depth = 1;
        size_t first = i + 2;
        size_t j = first;
        for (; j < tokens.size() && depth > 0; ++j)
        {
            const Token::Kind kind = tokens[j].kind;
            if (kind == Token::Open)
                ++depth;
            else if (kind == Token::Close)
                --depth;
            // In f("a", g(1)) the comma at depth 1 closes the first argument and the last bracket,
            // bringing depth to 0, closes the second. The inner brackets only move depth to 2 and
            // back.
            if ((kind == Token::Comma && depth == 1) || depth == 0)
            {
                // Keeps f() at no arguments: its closing bracket comes with j == first and is no
                // comma.
                if (j > first || kind == Token::Comma)
                {
                    // Only a lone string token counts as a literal; "a" .. x spans three tokens
                    // and is recorded as nullopt.
                    if (j == first + 1 && tokens[first].kind == Token::String)
                        call.arguments.emplace_back(tokens[first].text);
                    else
                        call.arguments.emplace_back(std::nullopt);
                }
                first = j + 1;
            }
        }
        // The bracket never closed, so this call is dropped and the scan stops; calls found
        // earlier are still returned.
        if (depth != 0)
            break;
        // i is not moved on to j, so names inside the arguments get their own turn, after the
        // outer call.
        calls.push_back(std::move(call));
    }
    return calls;
}

std::string luaSyntaxProblem(const std::string& path)
{
    std::unique_ptr<lua_State, void (*)(lua_State*)> L(luaL_newstate(), lua_close);
    if (!L)
        return "no memory for a Lua state";
    // Loading compiles the chunk without running it, so no library has to be opened. A file that
    // cannot be read also ends up as a message.
    if (luaL_loadfile(L.get(), path.c_str()) == 0)
        return "";
    // The text belongs to the Lua state; the returned string is copied from it before L closes the
    // state.
    const char* message = lua_tostring(L.get(), -1);
    return message ? message : "unknown Lua error";
}

} // namespace Tarvek
