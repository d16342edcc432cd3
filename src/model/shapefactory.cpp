/*
 * Builds shapes through registered relation classes and rebuilds a field from a saved figure list.
 * registerClass stores each class, builds its parent rule list and adds its figure types to the
 * supported set. create and createSilently look up the class for a figure type, throw ESouteigai
 * when none is registered, and return what the class built in a fresh store. readAll reads figure
 * records in file order and resolves each record's parent ids against shapes read earlier. Each
 * new shape goes into the field before it loads its own record.
 */
#include "model/shapefactory.h"

#include "base/fileio.h"
#include "core/exceptions.h"
#include "model/shape.h"

namespace zarno {

namespace {
const QString kClass = QStringLiteral("TShapeFactory");
} // namespace

TShapeFactory::~TShapeFactory()
{
    // Frees the parent rule lists that registerClass created, one for each registered class.
    fRegistry.destroyParentShapeInfoLists();
}

void TShapeFactory::registerClass(std::unique_ptr<TRelationClass> relationClass)
{
    TRelationClass &c = fRegistry.add(std::move(relationClass));
    c.createParentShapeInfoList();
    // The supported set is the union of every registered class's figure types, so registering a
    // second class for other types only widens it.
    fSupported = fSupported | c.supportedFigureTypes();
}

QString TShapeFactory::figureTypeName(TFiguretype figureType) const
{
    const TRelationClass *c = fRegistry.classFor(figureType);
    if (!c)
        throw ESouteigai(kClass, { fmtArg(TEnumConverter<TFiguretype>::name(figureType)) },
            QStringLiteral("ここではこのfigure(%s)は作れません。"),
            QStringLiteral("figureTypeName"));
    // The class's own name is returned, so two types served by one class can still have different
    // names.
    return c->figureTypeName(figureType);
}

TFiguretypeSet TShapeFactory::figureTypesFor(const TShapeList &selection) const
{
    return fRegistry.allowedFigureTypes(selection);
}

TFiguretype TShapeFactory::pointFigureTypeFor(const TShapeList &nearShapes)
{
    // Only a single nearby shape decides the kind. With no shape or with two shapes under the
    // cursor, the point is free on the field.
    if (nearShapes.count() != 1)
        return TFiguretype::FIG_dotOnField;
    switch (nearShapes.first()->shapeType()) {
    case TShapetype::SHAPE_line:
    case TShapetype::SHAPE_senbun:
    case TShapetype::SHAPE_arrow:
    // Lines, segments and both arrow kinds are straight carriers, so all four map to the same
    // point-on-line type.
    case TShapetype::SHAPE_arrowLine: return TFiguretype::FIG_dotOnLine;
    case TShapetype::SHAPE_circle: return TFiguretype::FIG_dotOnCircle;
    case TShapetype::SHAPE_ellipse: return TFiguretype::FIG_dotOnEllipse;
    case TShapetype::SHAPE_function: return TFiguretype::FIG_dotOnFunction;
    case TShapetype::SHAPE_polygon: return TFiguretype::FIG_dotOnPolygon;
    default: return TFiguretype::FIG_dotOnField;
    }
}

TShapeStore TShapeFactory::create(TFiguretype figureType, const TShapeList &parents) const
{
    const TRelationClass *c = fRegistry.classFor(figureType);
    if (!c)
        throw ESouteigai(kClass, { fmtArg(TEnumConverter<TFiguretype>::name(figureType)) },
            QStringLiteral("ここではこのfigure(%s)は作れません。"), QStringLiteral("create"));
    TShapeStore built;
    // The fourth argument is the interactive flag of s_createShapes2shapeList; createSilently
    // differs from this method only by passing false.
    c->s_createShapes2shapeList(built, figureType, true, parents);
    return built;
}

TShapeStore TShapeFactory::createSilently(TFiguretype figureType, const TShapeList &parents) const
{
    const TRelationClass *c = fRegistry.classFor(figureType);
    if (!c)
        throw ESouteigai(kClass, { fmtArg(TEnumConverter<TFiguretype>::name(figureType)) },
            QStringLiteral("ここではこのfigure(%s)は作れません。"),
            QStringLiteral("createSilently"));
    TShapeStore built;
    c->s_createShapes2shapeList(built, figureType, false, parents);
    return built;
}

void TShapeFactory::readAll(TAbstractXmlNode &figureList, TShapeStore &field) const
{
    // Maps each loaded shape's id text to the shape. It only holds records already read, so a
    // parent id resolves only if its record came earlier in the file.
    QHash<QString, TShape *> registry;
    for (TAbstractXmlNode *figure : figureList.children()) {
        // Other child elements of the list are skipped, not rejected.
        if (figure->tagName() != QLatin1String("figure"))
            continue;
        const QString typeText = figure->readString(TEnumConverter<TFiguretype>::tagName());
        TFiguretype type {};
        // A figure type no class builds cannot come from this program.
        if (!TEnumConverter<TFiguretype>::tryParse(typeText, type) || !hasRelation(type))
            figure->raiseFormatError(
                safeFormat(QStringLiteral("figure(%s)は作れません。"), { fmtArg(typeText) }));

        TShapeList parents;
        if (TAbstractXmlNode *parentBlock
            = figure->getThisTagNodePermitNil(QStringLiteral("parent"))) {
            for (TAbstractXmlNode *id : parentBlock->children()) {
                if (id->tagName() != QLatin1String("id"))
                    continue;
                TShape *parent = registry.value(id->valueText());
                // Parents are written before their children: an unknown one
                // means the file was not written by this program.
                if (!parent)
                    id->raiseFormatError(
                        safeFormat(QStringLiteral("親(%s)がファイルに存在しません。"),
                            { fmtArg(id->valueText()) }));
                parents.add(parent);
            }
        }

        // The parents must be what the construction is built from: a record
        // that names a line where a point belongs would be computed from the
        // wrong kind of shape.
        if (!relationClassFor(type)->acceptsParents(parents))
            figure->raiseFormatError(safeFormat(
                QStringLiteral("figure(%s)の親が正しくありません。"), { fmtArg(typeText) }));
        // The silent variant is used because loading runs with no user present.
        TShapeStore built = createSilently(type, parents);
        if (built.isEmpty())
            throw ESouteigai(kClass, { fmtArg(typeText) },
                QStringLiteral("figure(%s)が作れませんでした。"), QStringLiteral("createOneShape"));
        // Only the first shape built becomes the loaded figure. Any other shapes stay in built and
        // are freed when it goes out of scope at the end of this pass.
        TShape *shape = built.first();
        // The shape is handed to the field before loadFromFile, so the field already owns it if
        // loading throws.
        field.add(built.take(shape));
        shape->loadFromFile(*figure);
        // The key is the id read from the record itself. A second record with the same id throws
        // instead of replacing the first entry.
        const QString key = shape->shapetypeStrAndIdxAtLoad();
        if (registry.contains(key))
            throw ESouteigai(kClass, { fmtArg(key) },
                QStringLiteral("key(%s)は既に登録されています。"), QStringLiteral("setValue"));
        registry.insert(key, shape);
        figure->checkAllRead(kClass, QStringLiteral("readOneShape"));
    }
}

} // namespace zarno
