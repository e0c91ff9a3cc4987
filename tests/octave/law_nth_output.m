function v = law_nth_output(k, f, varargin)
  % Output k of f(varargin{:}).
  out = cell(1, k);
  [out{:}] = f(varargin{:});
  v = out{k};
end
