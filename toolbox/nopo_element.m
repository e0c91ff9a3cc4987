function e = nopo_element(ncge, nodes, varargin)
  % NOPO_ELEMENT  One element description: geometric kind, node numbers and name/value pairs
  % among ndsde (1), points, ining, refs and nmae (by default 0 without references, else 1 +
  % their count).
  e = struct('ncge', ncge, 'nodes', nodes, 'ndsde', 1, 'points', [], 'ining', 0, ...
             'refs', [], 'nmae', []);
  for k = 1:2:numel(varargin)
    e.(varargin{k}) = varargin{k + 1};
  end
end
