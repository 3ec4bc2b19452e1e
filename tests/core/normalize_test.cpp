// Turning whatever was typed into capital Latin letters without J, over what the platform says
// of each character.
#include "coremodel.h"

#include "rows.h"

namespace {

struct Normalisation : Named
{
    std::u16string input;
    std::u16string expected;
};

using Normalize = RowSuite<Normalisation>;

TEST_P(Normalize, KeepsCapitalLatinLettersOnly)
{
    CoreModel m;
    m.model.SetInputText(GetParam().input);
    m.model.NormalizeInput();
    EXPECT_EQ(m.model.Text2(CipherModel::InputText), GetParam().expected);
    // Idempotent: a second pass changes nothing.
    m.model.NormalizeInput();
    EXPECT_EQ(m.model.Text2(CipherModel::InputText), GetParam().expected);
}

const char16_t kLoneSurrogates[] = { u'a', 0xD800, u'b', 0xDC00, u'c', 0xDBFF };
const char16_t kNulAndDelete[] = { u'a', 0, u'b', 0x7F };

INSTANTIATE_TEST_SUITE_P(
        Core, Normalize,
        testing::Values(
                Normalisation {
                        { "punctuation_and_blanks_dropped" }, u"Hello, World!", u"HELLOWORLD" },
                Normalisation { { "j_becomes_I" }, u"jazz", u"IAZZ" },
                Normalisation { { "J_and_j_both_become_I" }, u"Jj", u"II" },
                Normalisation { { "Cyrillic_letters_dropped" }, u"Родина", u"" },
                Normalisation { { "empty_stays_empty" }, u"", u"" },
                Normalisation { { "digits_between_letters" }, u"r0d1na", u"RDNA" },
                Normalisation { { "line_breaks_and_tabs" }, u"a\r\nb\tc\n", u"ABC" },
                Normalisation { { "characters_next_to_the_letters" }, u"@[`{", u"" },
                Normalisation { { "emoji_outside_the_BMP" }, u"a😀b𝐀c", u"ABC" },
                // Read unit by unit, they would turn into A, a (upper-cased to A) and J (as I).
                Normalisation { { "beyond_the_BMP_low_bits_a_letter" },
                                u"\U00020041\U00020061\U0002004A",
                                u"" },
                Normalisation { { "lone_surrogates_dropped" },
                                std::u16string(kLoneSurrogates, std::size(kLoneSurrogates)),
                                u"ABC" },
                Normalisation { { "NUL_and_controls_dropped" },
                                std::u16string(kNulAndDelete, std::size(kNulAndDelete)),
                                u"AB" },
                // Composed before anything else: the accent goes with its letter, not after it.
                Normalisation { { "combining_accent_goes_with_its_e" }, u"Cafe\u0301", u"CAF" },
                Normalisation { { "a_composition_to_a_capital_is_kept" }, u"\u212a", u"K" },
                Normalisation { { "platform_capitals_are_taken" }, u"\u0131", u"I" },
                Normalisation { { "latin_1_capitals_are_no_A_to_Z" }, u"\u00e9\u00c9", u"" }),
        RowName);

// A platform whose capitals are other letters: the rules keep what it answers, not their own idea.
class ShiftingTextPlatform final : public TextPlatform
{
public:
    char32_t UpperCase(char32_t c) const override
    {
        if (c == U'1')
            return U'j'; // not a capital: dropped
        if (c == U'2')
            return U'J';
        if (c == U'3')
            return 0x1F600; // outside the BMP
        return c;
    }
    std::u16string Composed(std::u16string_view text) const override
    {
        return std::u16string(text) + u"Q"; // shows that the composed text is the one read
    }
};

TEST(Normalize, ReadsWhatThePlatformAnswers)
{
    ScriptedRandomSource random;
    ShiftingTextPlatform text;
    CipherModel model(random, text);
    model.SetInputText(u"A123b");
    model.NormalizeInput();
    EXPECT_EQ(model.Text2(CipherModel::InputText), u"AIQ");
}

TEST(Normalize, TouchesOnlyTheInput)
{
    CoreModel m;
    m.model.GenerateSquare();
    m.model.SetInputText(u"ab");
    m.model.EncryptText();
    m.model.SetInputText(u"xyz!");
    m.model.NormalizeInput();
    EXPECT_EQ(m.model.Text2(CipherModel::InputText), u"XYZ");
    EXPECT_EQ(m.model.Text2(CipherModel::OutputText), u"AB");
    EXPECT_EQ(m.model.List1(1).Count(), 2);
}

} // namespace
