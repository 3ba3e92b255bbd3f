// The "Object Info" window's Save goes through the same end as every other
// writing command: a file changed on disk is asked about, a failure says why,
// and the window's list keeps the record as the file holds it.

#include <QAction>
#include <QLineEdit>
#include <cerrno>
#include <filesystem>

#include "core/image_journal.h"
#include "objects/forms/object_info_fixture.h"
#include "support/faulty_file_operations.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {
namespace {

namespace fs = std::filesystem;

class ObjectInfoJournal : public ObjectInfoTest {
 protected:
  ObjectInfoJournal() {
    image.UseFileOperations(ops);
    OpenAndLoadMap(kMap1);
    Request(ObjectKind::Chest, 0);
    form().Text1->setText(QStringLiteral("2D"));  // X
    boxes.Clear();
  }
  ~ObjectInfoJournal() override {
    image.Close();
    image.UseFileOperations(SystemFileOperations());
    fs::remove(JournalPathOf(synthetic.path()));
  }
  ImagePosition XByte() const { return TestRecordPosition(ObjectKind::Chest, kMap1, 0); }

  FaultyFileOperations ops;
};

TEST_F(ObjectInfoJournal, SaveAsksBeforeWritingOverAFileChangedOnDisk) {
  const std::vector<std::uint8_t> theirs = ChangeByteAsAnotherProgram(synthetic.path(), 0x10, 0x99);

  boxes.AnswerNext(MessageAnswer::Cancel);
  form().Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("The file " + synthetic.path() + " has changed on disk"), std::string::npos);
  EXPECT_EQ(FileBytes(), theirs);
  EXPECT_EQ(objects.Records(ObjectKind::Chest).records[0][0], RecordsOf(ObjectKind::Chest).map1[0][0]);

  boxes.Clear();
  form().Save->trigger();  // OK
  EXPECT_EQ(FileBytes()[static_cast<std::size_t>(XByte())], 0x2D);
  EXPECT_EQ(FileBytes()[0x10], 0x99);
  EXPECT_EQ(objects.Records(ObjectKind::Chest).records[0][0], 0x2D);
}

TEST_F(ObjectInfoJournal, AFailedSaveSaysWhyAndKeepsTheLoadedRecord) {
  const std::vector<std::uint8_t> before = FileBytes();
  ops.FailNth(FaultyFileOperations::Call::PWrite, 2, ENOSPC);  // the journal, then the image
  form().Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("No space left on device"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(image.ReadByte(XByte()), RecordsOf(ObjectKind::Chest).map1[0][0]);
  EXPECT_EQ(objects.Records(ObjectKind::Chest).records[0][0], RecordsOf(ObjectKind::Chest).map1[0][0]);
}

}  // namespace
}  // namespace ombrivale::testing
