#include "dialog_template.h"

#include <cstring>

namespace {

// Little-endian words of a resource; past the end every read gives 0.
class CByteReader {
public:
    CByteReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_pos >= m_size; }
    void Skip(std::size_t n) { m_pos += n; }
    void Rewind() { m_pos = 0; }
    // Items start on a 4-byte boundary of the template.
    void AlignDword() { m_pos = (m_pos + 3) & ~std::size_t{3}; }

    WORD Word()
    {
        WORD w = 0;
        if (m_pos <= m_size && m_size - m_pos >= 2)
            std::memcpy(&w, m_data + m_pos, 2);
        m_pos += 2;
        return w;
    }
    DWORD Dword()
    {
        const DWORD lo = Word();
        return lo | (DWORD{Word()} << 16);
    }
    // A name or an ordinal: 0 (none), 0xFFFF and a number, or a text to its 0.
    void SkipSzOrOrd()
    {
        const WORD first = Word();
        if (first == 0xFFFF)
            Word();
        else if (first != 0)
            while (!AtEnd() && Word() != 0) {}
    }

private:
    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

std::vector<DialogTemplateItem> ReadDialogTemplateItems(const BYTE* data, std::size_t size)
{
    std::vector<DialogTemplateItem> items;
    if (!data)
        return items;
    CByteReader in(data, size);
    in.Word();                                 // version, or the low word of the style
    const bool extended = in.Word() == 0xFFFF; // the signature of DLGTEMPLATEEX
    DWORD style = 0;
    if (extended) {
        in.Dword(); // help ID
        in.Dword(); // extended style
        style = in.Dword();
    } else {
        in.Rewind();
        style = in.Dword();
        in.Dword(); // extended style
    }
    const int count = in.Word();
    in.Skip(8);       // x, y, cx, cy
    in.SkipSzOrOrd(); // menu
    in.SkipSzOrOrd(); // class
    in.SkipSzOrOrd(); // caption
    if (style & DS_SETFONT) {
        in.Word(); // point size
        if (extended) {
            in.Word();  // weight
            in.Skip(2); // italic, character set
        }
        in.SkipSzOrOrd(); // face name
    }
    for (int i = 0; i < count && !in.AtEnd(); ++i) {
        in.AlignDword();
        in.Skip(extended ? 12 : 8); // (help ID,) extended style, style
        short xywh[4] = {};
        for (short& v : xywh)
            v = static_cast<short>(in.Word());
        const int id = extended ? static_cast<int>(in.Dword()) : static_cast<short>(in.Word());
        in.SkipSzOrOrd();   // class
        in.SkipSzOrOrd();   // text
        in.Skip(in.Word()); // creation data
        items.push_back({id, {xywh[0], xywh[1], xywh[0] + xywh[2], xywh[1] + xywh[3]}});
    }
    return items;
}
