"""The binding library's set of modules, read from the descriptions: which modules exist,
the order of their inits in Tarnwick_Fullset::init, the Qt components each needs, and
whether a module binds anything yet. The build and the all-modules init follow from it."""
from . import description as description_mod


class ModuleSet:
    def __init__(self, root):
        everything = description_mod.discover(root)
        # The core library's built-in value types are not modules of the binding library.
        self.modules = [d for d in everything.values() if not d.core_library]
        for d in self.modules:
            if d.init_order is None:
                raise ValueError("%s: a binding module needs init_order" % d.path)
        orders = [d.init_order for d in self.modules]
        if len(set(orders)) != len(orders):
            raise ValueError("two binding modules share an init_order: %s"
                             % sorted((d.init_order, d.module) for d in self.modules))
        self.modules.sort(key=lambda d: d.init_order)

    def called_by_fullset_init(self):
        """The inits Tarnwick_Fullset::init runs, in order."""
        return [d for d in self.modules if d.called_by_fullset_init]

    @staticmethod
    def binds_classes(d):
        return bool(d.classes)
