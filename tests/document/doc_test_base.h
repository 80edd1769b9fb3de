#pragma once
// The frame of the document's tests: a document on a scripted UI in a temporary folder, and
// the check that every handle it made is released once the document is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/glyphcrate_doc.h"
#include "document/scripted_ui.h"
#include "win32/images/image_handles.h"
#include "support/temp_dir.h"

namespace glyph::test {

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = LiveObjectCount();
    doc = std::make_unique<CGlyphcrateDoc>(ui);
  }
  void TearDown() override {
    doc.reset();
    EXPECT_EQ(LiveObjectCount(), live_);
  }

  void LoadBatch(const std::string& folder, const std::vector<std::string>& names) {
    doc->fileBatch.folder = folder;
    doc->fileBatch.names = names;
    doc->LoadFileBatch();
  }
  std::string Folder() const { return dir.path().string() + "/"; }
  size_t LiveAtStart() const { return live_; }

  TempDir dir;
  ScriptedUi ui;
  std::unique_ptr<CGlyphcrateDoc> doc;

 private:
  size_t live_ = 0;
};

}  // namespace glyph::test
