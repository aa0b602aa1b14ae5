// ChecksumListWriterDialog.cpp: the sources, types and line form of a checksum list, and the job
// that writes it.
#include "gui/ChecksumListWriterDialog.h"

#include "gui/CountText.h"
#include "gui/DefaultHandler.h"
#include "gui/Dialogs.h"
#include "gui/EnterPressesButtons.h"
#include "gui/LongJob.h"
#include "gui/QtText.h"
#include "gui/WindowPlacement.h"
#include "hash/ChecksumListWriter.h"
#include "hash/HashTypeList.h"
#include "ui_ChecksumListWriterDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kTypeColumns = 7;
constexpr std::uint32_t kFirstChosenType = HASH_SHA256; // what download pages publish most
constexpr TNounForms kFiles{"файл", "файли", "файлів"};
constexpr TNounForms kEntries{"об’єкт", "об’єкти", "об’єктів"};

// The folder a new list is proposed in: a chosen folder itself, or a chosen file's folder.
QString ProposedFolder(const QString& Source)
{
    const QFileInfo info(Source);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

} // namespace

TChecksumListWriterDialog::TChecksumListWriterDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ChecksumListWriterDialog>())
{
    m_ui->setupUi(this);
    FillTypes();
    connect(m_ui->AddFilesButton, &QPushButton::clicked, this,
            Guarded(this, &TChecksumListWriterDialog::AddFilesClick));
    connect(m_ui->AddFolderButton, &QPushButton::clicked, this,
            Guarded(this, &TChecksumListWriterDialog::AddFolderClick));
    connect(m_ui->RemoveButton, &QPushButton::clicked, this, Guarded(this, &TChecksumListWriterDialog::RemoveClick));
    connect(m_ui->WriteButton, &QPushButton::clicked, this, Guarded(this, &TChecksumListWriterDialog::WriteClick));
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->SourceList, &QListWidget::itemSelectionChanged, this, &TChecksumListWriterDialog::UpdateControls);
    for (QCheckBox* box : m_typeBoxes)
        connect(box, &QCheckBox::toggled, this, &TChecksumListWriterDialog::UpdateControls);
    UpdateControls();
    PressButtonsOnEnter(this);
    CentreOver(this, parent);
}

TChecksumListWriterDialog::~TChecksumListWriterDialog() = default;

// The boxes are made after the form's tab order was set: they are put in it between the source
// buttons and the line forms, where they show.
void TChecksumListWriterDialog::FillTypes()
{
    QWidget* previous = m_ui->RemoveButton;
    for (const THashListEntry& entry : kHashTypeList) {
        auto* box = new QCheckBox(QString::fromLatin1(entry.Label), m_ui->TypeBox);
        box->setObjectName(QStringLiteral("Type") + QString::fromLatin1(entry.Label));
        box->setChecked(entry.HashType == kFirstChosenType);
        const int position = static_cast<int>(m_typeBoxes.size());
        m_ui->TypeGrid->addWidget(box, position / kTypeColumns, position % kTypeColumns);
        m_typeBoxes.push_back(box);
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, m_ui->GnuButton);
}

std::vector<THashRequest> TChecksumListWriterDialog::ChosenTypes() const
{
    std::vector<THashRequest> types;
    for (std::size_t i = 0; i < m_typeBoxes.size(); ++i)
        if (m_typeBoxes[i]->isChecked())
            types.push_back({.HashType = kHashTypeList[i].HashType});
    return types;
}

QStringList TChecksumListWriterDialog::Sources() const
{
    QStringList sources;
    for (int row = 0; row < m_ui->SourceList->count(); ++row)
        sources << m_ui->SourceList->item(row)->text();
    return sources;
}

void TChecksumListWriterDialog::AddSources(const QStringList& Names)
{
    const QStringList present = Sources();
    for (const QString& name : Names)
        if (!name.isEmpty() && !present.contains(name))
            m_ui->SourceList->addItem(name);
    UpdateControls();
}

void TChecksumListWriterDialog::AddFilesClick()
{
    AddSources(Dialogs::Current().OpenFileNames(this, {.Title = QStringLiteral("Файли для списку"),
                                                       .Filter = QStringLiteral("Усі файли (*)"),
                                                       .DefaultExt = {},
                                                       .FileName = {}}));
}

void TChecksumListWriterDialog::AddFolderClick()
{
    AddSources({Dialogs::Current().FolderName(
        this, {.Title = QStringLiteral("Тека для списку"), .Filter = {}, .DefaultExt = {}, .FileName = {}})});
}

void TChecksumListWriterDialog::RemoveClick()
{
    qDeleteAll(m_ui->SourceList->selectedItems());
    UpdateControls();
}

// A GNU line does not name its type, so several types are written as BSD tags: the choice says so.
void TChecksumListWriterDialog::UpdateControls()
{
    const std::size_t types = ChosenTypes().size();
    if (types > 1)
        m_ui->BsdButton->setChecked(true);
    m_ui->GnuButton->setEnabled(types <= 1);
    m_ui->RemoveButton->setEnabled(!m_ui->SourceList->selectedItems().isEmpty());
    m_ui->WriteButton->setEnabled(types > 0 && m_ui->SourceList->count() > 0);
}

void TChecksumListWriterDialog::WriteClick()
{
    const TWindowJob turn(this);
    if (!turn.Taken())
        return;
    const QStringList sources = Sources();
    const std::vector<THashRequest> types = ChosenTypes();
    if (sources.isEmpty() || types.empty())
        return;
    const QString proposed =
        ProposedFolder(sources.front()) + QLatin1Char('/') + QString::fromStdString(DefaultChecksumListName(types));
    const QString listName =
        Dialogs::Current().SaveFileName(this, {.Title = QStringLiteral("Записати список контрольних сум"),
                                               .Filter = QStringLiteral("Усі файли (*)"),
                                               .DefaultExt = {},
                                               .FileName = proposed});
    if (listName.isEmpty())
        return;
    TChecksumListRequest request{.ListName = ToFileSystemName(listName),
                                 .Sources = {},
                                 .Types = types,
                                 .Form =
                                     m_ui->BsdButton->isChecked() ? TChecksumLineForm::BsdTag : TChecksumLineForm::Gnu};
    for (const QString& source : sources)
        request.Sources.push_back(ToFileSystemName(source));
    TChecksumListSummary summary;
    const auto write = [&](const TProgressCallback& OnProgress) { summary = WriteChecksumList(request, OnProgress); };
    if (RunLongJob(this, {.What = QStringLiteral("Створення списку контрольних сум…"), .AllWindowsWait = false},
                   write) == TJobEnd::Cancelled)
        return;
    QString passedOver;
    if (!summary.PassedOver.empty()) {
        passedOver = QStringLiteral("Пропущено (не звичайні файли: посилання на теки, биті посилання, пристрої, "
                                    "канали) — ") +
                     CountWithNoun(summary.PassedOver.size(), kEntries) + QLatin1Char(':');
        // A folder of thousands of links must not make a box taller than the screen.
        constexpr std::size_t kNamesShown = 20;
        for (std::size_t i = 0; i < std::min(summary.PassedOver.size(), kNamesShown); ++i)
            passedOver += QLatin1Char('\n') + QFile::decodeName(summary.PassedOver[i].first.c_str());
        if (summary.PassedOver.size() > kNamesShown)
            passedOver += QStringLiteral("\n…");
    }
    Dialogs::ShowMessage(this,
                         QStringLiteral("Список «%1» записано: %2.")
                             .arg(QFileInfo(listName).fileName(), CountWithNoun(summary.Files, kFiles)),
                         TMessageKind::Information, passedOver);
}

void OpenChecksumListWriter(QWidget* Parent)
{
    auto* writer = new TChecksumListWriterDialog(Parent);
    writer->setAttribute(Qt::WA_DeleteOnClose);
    writer->show();
    writer->activateWindow();
}
