"""The Markdown text of a module's list of names that are not bound (docs/not-bound/<Module>.md),
from its NotBoundList (unbound.py)."""
from . import unbound


def text(nb, package):
    """nb: the module's NotBoundList; package: the Python package of its classes (QtCore)."""
    folders = ", ".join("`%s`" % f for f in nb.folders)
    lines = [
        "# Not bound in %s" % nb.module,
        "",
        "<!-- Written by generator/generate.py --not-bound from the installed Qt headers and the",
        "     module descriptions; not edited by hand. tests: generator.not_bound_lists. -->",
        "",
        "The classes and free functions that the Qt headers of %s declare and no binding module binds, "
        "each with the reason, and the member templates of the bound classes, which Python has no member "
        "for. None of them is in `Tarnwick.%s` or another package%s" % (
            folders, package,
            ", but for a base of bound classes that Python knows from its meta object only (its row says so)."
            if any(unbound.META_OBJECT_ONLY in e.reason for e in nb.classes) else "."),
        "What to use instead of the common ones is in [bound.md](../bound.md#what-is-not-bound).",
        "",
        "Not listed:",
        "",
    ]
    streams = ("; the `<<` of %s is" % " and ".join("`%s`" % n for n in nb.stream_slot_classes)
               if nb.stream_slot_classes else "")
    items = [
        "operators: a bound class's arithmetic, bitwise and comparison operators and their in-place forms are its"
        " Python operators, but the stream operators `<<` and `>>` are not bound (a stream's own methods read and"
        " write: bound.md says which%s)" % streams,
        "the classes nested in a listed class",
        "the template forms of a member that has plain forms too, which Python calls by the member's name",
        "Qt's internal helpers: names with `Private`, what lies in a scope named in lower case (`q20`, `detail`) or"
        " in %s, and the functions beginning %s behind Qt's macros"
        % (", ".join("`%s`" % s for s in sorted(unbound.INTERNAL_SCOPES)),
           " or ".join("`%s`" % p for p in unbound.MACRO_HELPER_PREFIXES)),
    ]
    if nb.runtime_templates:
        items.append("the templates %s, which have no Python class: Python passes its own lists, tuples and dicts and"
                     " an enum's flags type for them (bound.md names the forms the runtime does not convert)"
                     % ", ".join("`%s`" % n for n in nb.runtime_templates))
    if nb.runtime_members:
        items.append("the member templates the runtime answers itself: %s"
                     % ", ".join("`%s`" % n for n in nb.runtime_members))
    items += ["the functions the runtime adds to `Tarnwick.%s` itself: %s"
              % (owner, ", ".join("`%s`" % f for f in names)) for owner, names in nb.hand_written_functions.items()]
    lines += ["- %s%s" % (item, "." if i == len(items) - 1 else ";") for i, item in enumerate(items)]
    for title, column, entries in (("Classes", "Class", nb.classes), ("Functions", "Function", nb.functions),
                                   ("Members", "Member", nb.members)):
        lines += ["", "## %s (%d)" % (title, len(entries)), ""]
        if not entries:
            lines.append("None.")
            continue
        lines += ["| %s | Header | Why |" % column, "|---|---|---|"]
        # A bar in a reason would end its cell.
        lines += ["| `%s` | `%s` | %s |" % (e.name, e.header, e.reason.replace("|", "\\|")) for e in entries]
    return "\n".join(lines) + "\n"
