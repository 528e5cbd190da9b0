/*
 * Checks record defaults, copying through Kopyala, and the owning list. TSonucBilgisi and
 * TMobilStok have pinned non-empty defaults, and the other records start empty. The copy tests
 * fill source and target with different sample seeds, so every field differs before copying.
 * TMobilStok is the exception: it keeps its own PKod and DpKod.
 */
#include "records/TAcilisEkranlar.h"
#include "records/TMobilCariBilgisi.h"
#include "records/TMobilSepetler.h"
#include "records/TMobilStoklar.h"
#include "records/TSiparisDipAyrinti.h"
#include "records/TSonucBilgisi.h"
#include "records/TTusSonuclari.h"
#include "tests/records/RecordSamples.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using testing::sample;

TEST(RecordDefaults, IdentityRecord)
{
    const TSonucBilgisi r;
    EXPECT_EQ(r.MusteriTipi(), 1);
    EXPECT_EQ(r.Version(), 1);
    EXPECT_FALSE(r.Varmi());
    EXPECT_EQ(r.Sirano(), 0);
    EXPECT_EQ(r.SaticiNo(), 0);
    EXPECT_EQ(r.CARINO(), 0);
    EXPECT_EQ(r.AKTIF(), 0);
    EXPECT_EQ(r.ADI(), "");
    EXPECT_EQ(r.BILGISAYARID(), "");
}

TEST(RecordDefaults, CatalogueItem)
{
    const TMobilStok r;
    EXPECT_EQ(r.Birim(), "ADET");
    EXPECT_EQ(r.KDV(), 18.0);
    // The sample is used only as a record to overwrite. Every field except FBirim and FKDV is
    // reset to its value-initialised default, and those two are taken from r, so equality proves
    // all other fields are empty or zero.
    TMobilStok expected = sample<TMobilStok>();
    // Every other field is empty or zero: compare with a record built field by field.
    for (const auto& field : TMobilStok::fieldTable())
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(expected.*member)>;
                if (field.name != "FBirim" && field.name != "FKDV")
                    expected.*member = T{};
                else
                    expected.*member = r.*member;
            },
            field.member);
    EXPECT_EQ(r, expected);
}

TEST(RecordDefaults, OtherRecordsStartEmpty)
{
    EXPECT_EQ(TTusSonuclari().Alindi(), 0);
    EXPECT_EQ(TSiparisDipAyrinti().SaticiNotu(), "");
    EXPECT_EQ(TMobilSepet().TARIH(), 0.0);
    EXPECT_EQ(TMobilCariBilgisi().TLBAKIYE(), 0.0);
    EXPECT_EQ(TAcilisEkran().SiraNo(), 0);
}

template <class R>
class CopyTest : public ::testing::Test {};
using CopiedRecords = ::testing::Types<TSonucBilgisi, TSiparisDipAyrinti, TTusSonuclari, TMobilSepet, TMobilCariBilgisi>;
TYPED_TEST_SUITE(CopyTest, CopiedRecords);

TYPED_TEST(CopyTest, CopiesEveryFieldAndSharesNothing)
{
    // Seeds 1 and 2 make every field differ, so a field Kopyala skips shows up in the comparison.
    TypeParam source = sample<TypeParam>(1);
    TypeParam target = sample<TypeParam>(2);
    target.Kopyala(source);
    EXPECT_EQ(target, sample<TypeParam>(1));
    // Reassigning the source after copying must leave the target unchanged, so the copied fields
    // must not refer back into the source.
    source = sample<TypeParam>(3);
    EXPECT_EQ(target, sample<TypeParam>(1)) << "changing the source afterwards must leave the copy";
}

TEST(CopyTest, EmptyTextsOfTheSourceEmptyTheTarget)
{
    TSonucBilgisi target = sample<TSonucBilgisi>(1);
    // Copying a default record must overwrite filled texts with empty ones, not skip empty source
    // fields.
    target.Kopyala(TSonucBilgisi{});
    EXPECT_EQ(target, TSonucBilgisi{});
}

TEST(CopyTest, CatalogueItemKeepsItsOwnPAndDpCodes)
{
    const TMobilStok source = sample<TMobilStok>(1);
    TMobilStok target = sample<TMobilStok>(2);
    target.Kopyala(source);

    // The expected record is the source with PKod and DpKod put back to the target's own seed-2
    // values.
    TMobilStok expected = source;
    expected.setPKod(sample<TMobilStok>(2).PKod());
    expected.setDpKod(sample<TMobilStok>(2).DpKod());
    EXPECT_EQ(target, expected);
    EXPECT_NE(target.PKod(), source.PKod());
    EXPECT_EQ(target.Adi(), source.Adi());
}

TEST(ObjectListTest, OwnsItsItemsInOrder)
{
    TMobilStoklar list;
    // Add() with no argument appends a default item and returns it for editing. Add(unique_ptr)
    // appends an item the list takes over.
    list.Add().setAdi("first");
    auto second = std::make_unique<TMobilStok>();
    second->setAdi("second");
    list.Add(std::move(second));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0].Adi(), "first");
    EXPECT_EQ(list[1].Adi(), "second");
    // Indexing past the last item throws std::out_of_range rather than reading outside the list.
    EXPECT_THROW(list[2], std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
} // namespace zelvan
