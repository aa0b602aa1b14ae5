// HashDialog.cpp: the hashing window's commands. Text and files go to the hash library as they are;
// the window shows its digest or its error.
#include "gui/HashDialog.h"

#include "common/Exception.h"
#include "gui/DefaultHandler.h"
#include "gui/Dialogs.h"
#include "gui/EnterPressesButtons.h"
#include "gui/FileDrops.h"
#include "gui/LongJob.h"
#include "gui/MemoText.h"
#include "gui/QtText.h"
#include "gui/WindowPlacement.h"
#include "hash/CryptoAPI.h"
#include "hash/HashTypeList.h"
#include "ui_HashDialog.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace {

const QString kErrorPrefix = QStringLiteral("Error: ");

// One name for the whole process: each opening's file dialog proposes the file chosen last.
QString g_lastFileName;

} // namespace

THashDialog::THashDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::HashDialog>())
{
    m_ui->setupUi(this);
    setFixedSize(size());
    // The box is under two lines tall: with the default margin a wrapped digest's second line would not show at all.
    m_ui->ResultBox107->document()->setDocumentMargin(1);
    CentreOnDesktop(this);
    FillTypeList();
    UpdateTextHash();
    // No control has the focus at first: the window holds it until the user picks one.
    setFocus();
    const auto update = Guarded(this, &THashDialog::UpdateTextHash);
    connect(m_ui->TextBox102, &QPlainTextEdit::textChanged, this, update);
    connect(m_ui->TypeList101, &QComboBox::currentIndexChanged, this, update);
    connect(m_ui->FileButton105, &QPushButton::clicked, this, Guarded(this, &THashDialog::FileButton105Click));
    m_ui->TextBox102->installEventFilter(this);
    PressButtonsOnEnter(this);
    new TFileDrops(this, Guarded(this, &THashDialog::HashChosenFile)); // anywhere in the window, the text box too
}

THashDialog::~THashDialog() = default;

void THashDialog::FillTypeList()
{
    for (const THashListEntry& entry : kHashTypeList)
        m_ui->TypeList101->addItem(QString::fromLatin1(entry.Label));
    m_ui->TypeList101->setCurrentIndex(0);
}

std::optional<std::uint32_t> THashDialog::SelectedType() const
{
    const int position = m_ui->TypeList101->currentIndex();
    if (position < 0)
        return std::nullopt;
    return static_cast<std::size_t>(position) < kHashTypeList.size() ? kHashTypeList[position].HashType : 0;
}

bool THashDialog::eventFilter(QObject* Watched, QEvent* Event)
{
    // Gaining or losing the focus recomputes the text digest, as a change of the text does.
    if (Watched == m_ui->TextBox102 && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut))
        Guarded(this, &THashDialog::UpdateTextHash)();
    return QDialog::eventFilter(Watched, Event);
}

void THashDialog::UpdateTextHash()
{
    const std::optional<std::uint32_t> type = SelectedType();
    if (!type || m_hashingFile)
        return;
    std::string bytes;
    try {
        bytes = MemoBytes(m_ui->TextBox102);
    } catch (const EConvertError& e) {
        // Hashing other bytes than the ones shown would give a wrong digest; the result box says why.
        m_ui->ResultBox107->setPlainText(kErrorPrefix + QString::fromUtf8(e.what()));
        return;
    }
    std::string digest;
    // A text box holds fewer than 2^31 characters, so the length fits.
    ShowResult(HashBuf(*type, bytes.data(), static_cast<std::uint32_t>(bytes.size()), digest), digest);
}

void THashDialog::FileButton105Click()
{
    if (m_hashingFile)
        return;
    // "*" rather than "*.*": here a name needs no dot to be a file.
    const QString name = Dialogs::Current().OpenFileName(
        this, {.Title = {}, .Filter = QStringLiteral("Any file (*)"), .DefaultExt = {}, .FileName = g_lastFileName});
    if (name.isEmpty())
        return;
    HashChosenFile(name);
}

void THashDialog::HashChosenFile(const QString& FileName)
{
    if (m_hashingFile)
        return;
    g_lastFileName = FileName;
    UpdateFileHash(FileName);
}

void THashDialog::UpdateFileHash(const QString& FileName)
{
    const std::optional<std::uint32_t> type = SelectedType();
    if (!type)
        return;
    // The file is read on the job's thread. This window waits, so the digest shown is always of
    // the type shown; the main window stays usable.
    const QScopedValueRollback hashing(m_hashingFile, true);
    m_ui->TypeList101->setEnabled(false);
    const auto enableList = qScopeGuard([this] { m_ui->TypeList101->setEnabled(true); });
    const std::string name = ToFileSystemName(FileName);
    std::string digest;
    int code = HASH_NOERROR;
    const auto hashFile = [&](const TKeepAlive& KeepAlive) { code = HashFile(*type, name, digest, KeepAlive); };
    if (RunLongJob(this, {.What = QStringLiteral("Обчислення хешу файлу"), .AllWindowsWait = false}, hashFile) ==
        TJobEnd::Cancelled)
        return;
    ShowResult(code, digest);
}

void THashDialog::ShowResult(int Code, const std::string& Digest)
{
    if (Code == HASH_NOERROR) {
        m_ui->ResultBox107->setPlainText(QString::fromLatin1(Digest));
        return;
    }
    std::string text;
    HashErrorToStr(Code, text);
    m_ui->ResultBox107->setPlainText(kErrorPrefix + QString::fromLatin1(text));
}
