/*
 * Exercises the document's conversions between bitmaps and icons, for the selected image and for
 * all bitmaps at once, and the state of the command that converts them all. The tests fill the
 * document's lists with small images, set the filter, the selection and the prepared answers on
 * ui, run a command, and then check the lists, the selection and the messages. The selection is a
 * pointer into one of those lists, so it is taken after the images are appended. Comparing
 * LiveObjectCount before and after a command shows whether handles were leaked or released.
 */
#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"

namespace glyph::test {
namespace {

class DocConvert : public DocTest {
 protected:
  // A bitmap item that cannot become an icon: its handle names no live bitmap.
  ImageItem DeadBitmapItem(uint16_t width) {
    ImageItem item = MakeBitmapItem(width, 2);
    // The item keeps its old handle value after the deletion, so a list still counts it and
    // reports its width, while a conversion finds no pixels behind it and fails.
    DeleteObject(item.handle);
    return item;
  }
};

TEST_F(DocConvert, SelectedBitmapBecomesTheLastIconUnderAllImagesOnly) {
  for (DisplayFilter filter : {DisplayFilter::AllImages, DisplayFilter::BitmapsOnly}) {
    // The second pass starts from empty lists, so the counts of 3 icons and 1 bitmap hold for both
    // filters.
    doc->OnDeleteAll();
    ui.filter = filter;
    doc->icons.Append(MakeIconItem(16, 16, 0));
    doc->icons.Append(MakeIconItem(16, 16, 0));
    doc->bitmaps.Append(MakeBitmapItem(10, 4));
    doc->bitmaps.Append(MakeBitmapItem(12, 4));
    const size_t live = LiveObjectCount();
    doc->selected = &doc->bitmaps.At(0);
    const int before = ui.updates;
    doc->OnConvertSelectedBitmap();
    ASSERT_EQ(doc->icons.Count(), 3);
    ASSERT_EQ(doc->bitmaps.Count(), 1);
    EXPECT_EQ(doc->bitmaps.At(0).width, 12);
    const ImageItem& made = doc->icons.Back();
    EXPECT_EQ(made.kind, ImageKind::Icon);
    EXPECT_EQ(made.width, 10);
    // Both icons already there are in group 0, yet the new one gets 2: its group number is the
    // count of icons before it was appended, not the next unused group.
    EXPECT_EQ(made.groupIndex, 2);
    EXPECT_NE(FindIcon(made.handle), nullptr);
    // Under BitmapsOnly the new icon is not shown, so nothing may stay selected. The address is
    // taken after the conversion, when the list has already grown.
    EXPECT_EQ(doc->selected, filter == DisplayFilter::AllImages ? &doc->icons.Back() : nullptr);
    EXPECT_EQ(LiveObjectCount(), live);  // the bitmap went, the icon came
    EXPECT_EQ(ui.updates, before + 1);
  }
}

TEST_F(DocConvert, AFailedConversionOfTheSelectionChangesNothing) {
  doc->bitmaps.Append(DeadBitmapItem(9));
  doc->icons.Append(MakeMonochromeIconItem(32, 32));
  // One failing image for each direction. Both pointers are taken before the loop and stay usable
  // in the second pass because a failed conversion neither adds nor removes an entry.
  for (ImageItem* selection : {&doc->bitmaps.At(0), &doc->icons.At(0)}) {
    ui.messages.clear();
    ui.answers = {MessageAnswer::Yes};  // the monochrome icon warns first
    doc->selected = selection;
    const ImageItem before = *selection;
    if (selection->kind == ImageKind::Bitmap) {
      doc->OnConvertSelectedBitmap();
    } else {
      doc->OnConvertSelectedIcon();
    }
    ASSERT_FALSE(ui.messages.empty());
    // The last message is the one checked because the icon's pass first shows the warning that is
    // answered with Yes; the failure follows it.
    EXPECT_EQ(ui.messages.back().text, text::kConversionFailed);
    EXPECT_EQ(ui.messages.back().buttons, MessageButtons::Ok);
    EXPECT_FALSE(ui.messages.back().caption.has_value());
    EXPECT_EQ(doc->icons.Count(), 1);
    EXPECT_EQ(doc->bitmaps.Count(), 1);
    EXPECT_EQ(doc->selected, selection);
    EXPECT_EQ(selection->handle, before.handle);
    EXPECT_EQ(selection->kind, before.kind);
  }
}

TEST_F(DocConvert, ConvertAllCountsOnlyTheBitmapsThatLeftAndNumbersFromTheIconCount) {
  for (int i = 0; i < 7; ++i) doc->icons.Append(MakeIconItem(16, 16, i));
  const uint16_t widths[] = {1, 2, 3, 4, 5};
  for (uint16_t width : widths) {
    // Widths 2 and 4 are dead, so three of the five bitmaps can be converted and the 7 icons
    // become 10.
    doc->bitmaps.Append(width == 2 || width == 4 ? DeadBitmapItem(width) : MakeBitmapItem(width, 3));
  }
  doc->selected = &doc->icons.At(3);
  doc->OnConvertAllBitmaps();
  EXPECT_EQ(ui.statusText, "转化个数: 3");
  ASSERT_EQ(doc->bitmaps.Count(), 2);  // the failing ones, in their order
  EXPECT_EQ(doc->bitmaps.At(0).width, 2);
  EXPECT_EQ(doc->bitmaps.At(1).width, 4);
  ASSERT_EQ(doc->icons.Count(), 10);
  // The last bitmap first: widths 5, 3, 1 numbered 7, 8, 9.
  const std::pair<uint16_t, int32_t> made[] = {{5, 7}, {3, 8}, {1, 9}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc->icons.At(7 + i).width, made[i].first);
    EXPECT_EQ(doc->icons.At(7 + i).groupIndex, made[i].second);
    EXPECT_EQ(doc->icons.At(7 + i).kind, ImageKind::Icon);
  }
  // A selected icon stays selected, although its list grew.
  EXPECT_EQ(doc->selected, &doc->icons.At(3));

  // Only the two dead bitmaps are left, so this run converts nothing, and the selection is dropped
  // all the same.
  doc->selected = &doc->bitmaps.At(1);  // a selected bitmap: none afterwards
  doc->OnConvertAllBitmaps();
  EXPECT_EQ(ui.statusText, "转化个数: 0");
  EXPECT_EQ(doc->selected, nullptr);
}

TEST_F(DocConvert, ConvertAllIsOfferedOnlyWhereBitmapsAreShown) {
  struct Probe : CmdUI {
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int) override {}
    void SetRadio(bool) override {}
    bool enabled = true;
  } probe;
  doc->bitmaps.Append(MakeBitmapItem(3, 3));
  // The command follows the filter: it needs one that shows bitmaps, and having no filter at all
  // counts as not showing them.
  const std::pair<std::optional<DisplayFilter>, bool> cases[] = {{DisplayFilter::AllImages, true},
                                                                 {DisplayFilter::BitmapsOnly, true},
                                                                 {DisplayFilter::IconsOnly, false},
                                                                 {DisplayFilter::StandardIconsOnly, false},
                                                                 {std::nullopt, false}};
  for (const auto& [filter, enabled] : cases) {
    ui.filter = filter;
    doc->OnUpdateConvertAllBitmaps(probe);
    EXPECT_EQ(probe.enabled, enabled);
  }
  doc->OnDeleteAll();
  ui.filter = DisplayFilter::AllImages;
  // A filter that shows bitmaps is not enough; with the list empty the command has nothing to
  // convert and is disabled.
  doc->OnUpdateConvertAllBitmaps(probe);
  EXPECT_FALSE(probe.enabled);
}

TEST_F(DocConvert, IconWithTransparentPixelsAsksFirstAndNoChangesNothing) {
  doc->icons.Append(MakeIconItem(8, 8, 0, true));
  doc->selected = &doc->icons.At(0);
  ui.answers = {MessageAnswer::No};
  doc->OnConvertSelectedIcon();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, text::kNotBitmapCompatible);
  EXPECT_EQ(ui.messages[0].caption, std::optional<std::string>("警告"));
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(doc->icons.Count(), 1);
  EXPECT_EQ(doc->bitmaps.Count(), 0);
  EXPECT_EQ(doc->selected, &doc->icons.At(0));
  // Answering No must leave the views alone too, not just the lists.
  EXPECT_EQ(ui.updates, 0);

  // The first answer left the icon in place and selected, so the same command can run again
  // without setting up anything.
  ui.answers = {MessageAnswer::Yes};
  doc->OnConvertSelectedIcon();
  EXPECT_EQ(doc->icons.Count(), 0);
  EXPECT_EQ(doc->bitmaps.Count(), 1);
}

// Whichever list the selected icon lies in, the icon leaves icons and standardIcons, its
// handle is released, and the new bitmap joins bitmaps: no handle owned twice or by nobody.
TEST_F(DocConvert, SelectedIconLeavesEveryListAndItsHandleIsReleased) {
  for (DisplayFilter filter :
       {DisplayFilter::AllImages, DisplayFilter::IconsOnly, DisplayFilter::StandardIconsOnly}) {
    doc->OnDeleteAll();
    ui.messages.clear();
    ui.filter = filter;
    doc->icons.Append(MakeIconItem(16, 16, 0));
    doc->icons.Append(MakeIconItem(32, 32, 0));
    doc->icons.Append(MakeIconItem(32, 32, 1));
    // The entries in standardIcons carry the same handles as those in icons. A conversion
    // therefore has to remove the entry from both lists but release the handle once.
    doc->standardIcons.Append(doc->icons.At(1));
    doc->standardIcons.Append(doc->icons.At(2));
    // Kept by value, because after the conversion position 1 of icons holds a different icon.
    const HICON icon = doc->icons.At(1).handle;
    // The same icon is selected through either list; the checks below are identical because the
    // result must not depend on which entry was chosen.
    doc->selected = filter == DisplayFilter::StandardIconsOnly ? &doc->standardIcons.At(0)
                                                               : &doc->icons.At(1);
    const size_t live = LiveObjectCount();
    doc->OnConvertSelectedIcon();
    EXPECT_TRUE(ui.messages.empty());  // opaque: nothing asked
    ASSERT_EQ(doc->icons.Count(), 2);
    ASSERT_EQ(doc->standardIcons.Count(), 1);
    ASSERT_EQ(doc->bitmaps.Count(), 1);
    for (const ImageItem& item : doc->icons) EXPECT_NE(item.handle, icon);
    // The former third icon has moved up to position 1, and the one remaining standard icon must
    // be that same icon, not the one that was converted.
    EXPECT_EQ(doc->standardIcons.At(0).handle, doc->icons.At(1).handle);
    const ImageItem& made = doc->bitmaps.At(0);
    EXPECT_EQ(made.kind, ImageKind::Bitmap);
    EXPECT_EQ(made.width, 32);
    EXPECT_EQ(made.groupIndex, 3);  // the count of icons before the icon left
    EXPECT_NE(FindBitmap(made.handle), nullptr);
    EXPECT_EQ(FindIcon(icon), nullptr);
    EXPECT_EQ(LiveObjectCount(), live);  // one icon released, one bitmap made
    EXPECT_EQ(doc->selected, nullptr);

    // A later conversion back and a deletion release each handle once.
    doc->selected = &doc->bitmaps.At(0);
    doc->OnConvertSelectedBitmap();
    EXPECT_EQ(LiveObjectCount(), live);
  }
}

}  // namespace
}  // namespace glyph::test
