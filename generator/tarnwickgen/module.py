"""Builds a whole module: description + headers -> bound classes, files and report."""
import os
import time

from . import cppmodel, description as description_mod, emit, emit_unbound, nulltable, property_list, rules, unbound
from .rules.core import signature_types

# The repository root, for the relative path written into the banner of generated files.
REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class QtFlags:
    """What libclang must see to read a module's Qt headers as the compiler does: the include
    folders and compile definitions of its Qt components. The build writes them, one per line
    ("include=<folder>", "define=<NAME[=value]>"), from CMake's Qt targets."""

    def __init__(self, include_dirs=(), defines=()):
        self.include_dirs = list(include_dirs)
        self.defines = list(defines)

    @classmethod
    def read(cls, path):
        flags = cls()
        with open(path) as f:
            for line in f:
                key, _, value = line.strip().partition("=")
                if key == "include" and value:
                    flags.include_dirs.append(value)
                elif key == "define" and value:
                    flags.defines.append(value)
        return flags


def module_binder(model, description, everything):
    """The rules.Binder of the module's description on the model, which knows the classes of the
    modules it depends on (everything: all descriptions, by module)."""
    other_known = description_mod.names_visible_from(description, everything)
    other_bound = description_mod.names_visible_from(description, everything, pending=False)
    other_rules = [r for other in description_mod.depended_on(description, everything)
                   for r in sorted(other.classes.values(), key=lambda r: r.name)]
    return rules.Binder(model, description, other_known, other_bound, other_rules)


class ModuleBuild:
    def __init__(self, description_path, qt_flags, null_tested=True):
        """qt_flags: the include folders and definitions of the module's Qt components, as
        CMake's Qt targets give them (see QtFlags). null_tested=False binds without the table
        of Qt's source (rule 5 of rules/pointers.py), which generate.py --null-tested rewrites."""
        started = time.monotonic()
        self.description = description_mod.load(description_path)
        if not null_tested:
            self.description.null_tested = {}
            self.description.null_tested_read = False
        everything = description_mod.discover(REPO_ROOT)
        other_known = description_mod.names_visible_from(self.description, everything)
        other_bound = description_mod.names_visible_from(self.description, everything, pending=False)
        self.model = cppmodel.parse(self.description.headers, include_dirs=qt_flags.include_dirs,
                                    defines=qt_flags.defines,
                                    kept_typedefs=set(self.description.classes) | set(other_known),
                                    compared=self.description.classes)
        self.parse_seconds = time.monotonic() - started
        binder = module_binder(self.model, self.description, everything)
        self.binder = binder
        # Wrapper classes in ASCII order of their names: the order of the registrations.
        class_rules = sorted(self.description.classes.values(), key=lambda r: "TarnwickWrapper_" + r.c_name)
        self.bound = [binder.bind(r) for r in class_rules]
        unbound = {nulltable.class_of(k) for k in self.description.null_tested} - \
            {b.cpp.name for b in self.bound if b.cpp is not None}
        if unbound:
            raise ValueError("%s: names classes the module does not bind: %s; refresh the table (generate.py "
                             "--null-tested)" % (nulltable.path_for(description_path), ", ".join(sorted(unbound))))
        # A core library refers to the binding library's classes by name: its list
        # converters stand for every element class the installed headers declare. A module
        # converts lists of the classes the modules it depends on bind as well.
        self.converted_elsewhere = [t for t in self.description.list_converters if t in self.model.classes and
                                    (self.description.core_library or t in other_bound)]
        self.down_casts = binder.down_casts(self.bound)
        self.base_entries = binder.base_entries(self.bound)
        self.global_enums = [self.model.global_enums[n] for n in self.description.global_enums
                             if n in self.model.global_enums]
        # The open enums the headers declare, with the values C++ lets them hold (None: any).
        self.open_enums = [(n, self.open_enum(n).value_range()) for n in self.description.open_enums
                           if self.open_enum(n) is not None]
        self.pending_qobjects = binder.pending_qobjects()
        self.seconds = time.monotonic() - started

    def open_enum(self, qualified):
        """The headers' enum of that qualified name, or None."""
        scope, _, name = qualified.rpartition("::")
        if not scope:
            return self.model.global_enums.get(name)
        owner = self.model.classes.get(scope) or self.model.namespaces.get(scope)
        if owner is None:
            return None
        # A protected enum may be open too: its protected members take it as an int.
        return next((e for e in owner.enums + getattr(owner, "protected_enums", []) if e.name == name), None)

    def by_name(self, name):
        for b in self.bound:
            if b.name == name:
                return b
        raise KeyError(name)

    def files(self):
        rel = os.path.relpath(self.description.path, REPO_ROOT)
        writer = emit.ModuleWriter(self.description, self.bound, self.global_enums, rel, self.converted_elsewhere,
                                   self.open_enums, self.down_casts, self.base_entries, self.pending_qobjects)
        return writer.files()

    def report(self):
        """What the description names but the installed headers lack, and what was left out."""
        d = self.description
        missing, notes = [], []
        for b in self.bound:
            if b.cpp is None:
                missing.append("class %s: not declared by the installed Qt headers" % b.name)
                continue
            names = {f.name for f in b.cpp.functions + b.cpp.from_template}
            # A field is named by itself (return_address) or by its setter (reject).
            names |= {n for fd in b.cpp.fields for n in (fd.name, "py_set_" + fd.name)}
            names |= {op.name for op in self.model.free_operators   # QMargins' operator/
                      if op.params and op.params[0].class_names[:1] == [b.cpp.name]}
            for entry in b.rule.reject + b.rule.return_address:
                if entry not in names and entry.split("(")[0] not in names:   # "operator()" is a name
                    missing.append("%s: function %s (listed in the description) not declared" % (b.name, entry))
            for key in b.rule.ownership:
                if key.split(".")[0] not in names:
                    missing.append("%s: function %s (ownership rule) not declared" % (b.name, key))
            # A check keyed by a signature no function has would be left out without a word.
            # The functions of its bases count (QMutex's unlock is QBasicMutex's), and a free
            # operator is keyed without its first operand.
            functions, todo = [], [b.cpp]
            while todo:
                c = todo.pop()
                functions += c.functions + c.from_template
                todo += [self.model.classes[n] for n in c.bases if n in self.model.classes]
            signatures = {"%s(%s)" % (f.name, signature_types(f)) for f in functions}
            signatures |= {"%s(%s)" % (op.name, signature_types(op, op.params[1:])) for op in self.model.free_operators
                           if op.params and op.params[0].class_names[:1] == [b.cpp.name]}
            # The text form's check is keyed by its slot.
            declared = names | {f.name for f in functions} | signatures | {"py_toString"}
            for key in b.rule.checks:
                if key not in declared:
                    missing.append("%s: check %s names no declared function" % (b.name, key))
            implied, given = self.binder.header_operator_bits(b), b.flags & 0xffffffff
            if implied & ~given:
                notes.append("%s: its operators suggest protocol bits 0x%x that the flag word 0x%x lacks"
                             % (b.name, implied & ~given, given))
            for s in b.skipped:
                (missing if "missing" in s or "no anonymous" in s else notes).append(s)
        for n in d.global_enums:
            if n not in self.model.global_enums:
                missing.append("global enum %s: not declared" % n)
        for n in d.open_enums:
            if self.open_enum(n) is None:
                missing.append("open enum %s: not declared" % n)
        bound_names = {b.name for b in self.bound if b.cpp is not None}
        for t in d.list_converters:
            if d.core_library and t not in self.model.classes:
                missing.append("list converter QList<%s>: element class not declared" % t)
            elif t not in bound_names and t not in self.converted_elsewhere:
                notes.append("list converter QList<%s>: element class not bound in this build" % t)
        linked = {entry for entry, _ in self.base_entries}
        for entry in sorted(set(d.base_entries) - linked):
            notes.append("base entry %s: no class of this build names it as its base" % entry)
        answered = {h.base for h in self.down_casts}
        for h in d.polymorphic_handlers:
            if h.base not in answered:
                notes.append("down-cast handler of %s: class not bound in this build" % h.base)
                continue
            for c in h.cases + ([h.fallback] if h.fallback else []):
                if c.class_name not in bound_names:
                    notes.append("down-cast case %s of %s: class not bound in this build" % (c.class_name, h.base))
        lines = ["Binding report of module %s" % d.module, "",
                 "Named by the description but missing from the installed Qt headers:"]
        lines += ["  " + m for m in missing] or ["  (nothing)"]
        lines += ["", "Left out (types Python cannot see, rules of the generator):"]
        lines += ["  " + n for n in notes] or ["  (nothing)"]
        return "\n".join(lines) + "\n"

    def write(self, out_dir):
        changed = 0
        for name, text in sorted(self.files().items()):
            changed += emit.write_if_changed(os.path.join(out_dir, name), text)
        emit.write_if_changed(os.path.join(out_dir, "%s_report.txt" % self.description.module), self.report())
        return changed



def write_not_bound(qt_flags, out_dir, properties_path=None):
    """Writes each binding module's list of what its Qt headers declare and no description
    binds (unbound.py) into out_dir as <Module>.md, and with properties_path the section of the
    bound classes' Qt properties (property_list.py) into that file. libclang reads, with qt_flags
    (those of every module's Qt components, so that a class needing another module is declared
    too), the public headers of every module's folders and the headers of every description,
    which declare the bound classes and so their bases. Returns the modules' lists."""
    everything = description_mod.discover(REPO_ROOT)
    modules = sorted((d for d in everything.values() if not d.core_library), key=lambda d: d.module)
    headers = [h for d in modules
               for h in unbound.public_headers(unbound.owned_folders(d, everything), qt_flags.include_dirs)]
    headers += [h for d in everything.values() for h in d.headers]
    model = cppmodel.parse(list(dict.fromkeys(headers)), include_dirs=qt_flags.include_dirs,
                           defines=qt_flags.defines)
    lists = []
    for d in modules:
        nb = unbound.build(d, everything, model)
        emit.write_if_changed(os.path.join(out_dir, "%s.md" % d.module), emit_unbound.text(nb, d.package))
        lists.append(nb)
    if properties_path:
        # The lists are written first: binding respells types in the model.
        binders = {}

        def binder_of(d):
            if d.module not in binders:
                binders[d.module] = module_binder(model, d, everything)
            return binders[d.module]

        emit.write_if_changed(properties_path, property_list.text(property_list.build(everything, model, binder_of)))
    return lists
