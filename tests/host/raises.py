print("before the error")
raise ValueError("raised on purpose")
